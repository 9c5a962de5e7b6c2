#pragma once
// How long each frame of the main loop is. Headless runs step a fixed 1/60 s
// of game time as fast as the CPU allows; a window follows the real clock,
// with a long stall (a dragged window, a breakpoint) counted as at most
// kMaxFrameSeconds so the game never jumps. Without vsync a window is held
// to about 60 frames a second by sleeping out the rest of each frame.
#include <functional>

namespace engine {

class FrameClock {
 public:
  static constexpr double kFixedFrameSeconds = 1.0 / 60.0;
  static constexpr double kMaxFrameSeconds = 0.1;

  // Seconds on a steady clock; tests pass their own.
  using Now = std::function<double()>;
  using Sleep = std::function<void(double seconds)>;

  explicit FrameClock(bool fixedStep, Now now = {}, Sleep sleep = {});

  bool fixedStep() const { return fixed_; }
  // The duration of the frame about to run: the fixed step, or the real time
  // since the previous call (the fixed step for the very first frame).
  double NextFrame();
  // Sleeps until `frameSeconds` have passed since the last NextFrame(); does
  // nothing for a fixed-step clock.
  void LimitTo(double frameSeconds);

 private:
  bool fixed_;
  Now now_;
  Sleep sleep_;
  double last_ = 0;
  bool started_ = false;
};

}  // namespace engine
