#pragma once
// SDL events into the engine: the mouse and fingers become pointers (window
// pixels), keys become engine keys, window focus and minimise become pause
// and resume. Whatever is held when the game loses the player's attention is
// let go (pointer-ups and key-ups queued), so a pedal never stays pressed
// behind a notification or another window.
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key.h"

union SDL_Event;

namespace engine {

class EventTranslator {
 public:
  // At most this many fingers at once; more are ignored until one lifts.
  static constexpr int kMaxFingers = 10;

  enum class Action { None, Quit, ToggleFullscreen, Resized };

  // Window events of other windows are ignored.
  void SetWindowId(uint32_t id) { windowId_ = id; }
  // SDL's window size and the output size in pixels (they differ on high-DPI
  // screens); pointer positions are scaled from one to the other.
  void SetSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight);

  Action Handle(const SDL_Event& event);
  // The host calls this once per frame, after the frame's events. Some X
  // servers (those without a window manager) report a new window shown,
  // hidden and shown again as it opens; a hide in the first frames is that
  // opening, not the player leaving, and pauses nothing.
  void EndFrame() {
    if (framesOpen_ < kOpeningFrames) ++framesOpen_;
  }
  static constexpr int kOpeningFrames = 30;
  // Queues an up for every pointer and key held.
  void ReleaseAll();
  // Closes the game controllers opened on their "added" events.
  void CloseControllers();
  int controllersOpen() const { return static_cast<int>(pads_.size()); }

  bool mouseHeld() const { return mouseHeld_; }
  int fingersHeld() const;

 private:
  struct Finger {
    bool used = false;
    int64_t sdlId = 0;
    Vector2 last;
  };
  Vector2 WindowToPixels(float x, float y) const;
  Vector2 FingerToPixels(float nx, float ny) const;
  void HandleWindowEvent(const SDL_Event& e, Action& action);
  void HandleKey(const SDL_Event& e, bool down, Action& action);
  void HandleFinger(const SDL_Event& e);
  void HandleController(const SDL_Event& e);
  void SetKey(Key key, bool down);

  int framesOpen_ = 0;
  uint32_t windowId_ = 0;
  float windowW_ = 1, windowH_ = 1, outputW_ = 1, outputH_ = 1;
  bool mouseHeld_ = false;
  Vector2 mouseLast_;
  std::array<Finger, kMaxFingers> fingers_{};
  std::bitset<kKeyCount> keysHeld_;
  struct Pad {
    int32_t id = 0;  // SDL's joystick instance id
    void* handle = nullptr;
  };
  std::vector<Pad> pads_;
};

}  // namespace engine
