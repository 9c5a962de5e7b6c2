#pragma once
// Size of the window in pixels. The window backend sets it at creation and on
// every resize; without a window it stays at the default 1280x720.
namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int width();
  static int height();
  // Negative sizes are taken as 0 (a minimised window).
  static void SetSize(int width, int height);
};

}  // namespace engine
