#pragma once
// Keys and pointers of the current frame.
//
// The window backend, tests and the autopilot queue device events from the
// main thread at any time; at step 2 of the frame BeginFrame() turns the queue
// into this frame's state, and EndFrame() (after render) clears the "this
// frame" parts. So a key pressed between two frames reads as down for exactly
// one frame, wherever in that frame a component asks.
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key.h"

namespace engine {

enum class PointerPhase {
  Began,       // pressed in this frame
  Moved,       // held and moved in this frame
  Stationary,  // held, not moved in this frame
  Ended,       // released in this frame; gone after it
};

// A pressed mouse button or a finger. Positions are window pixels, origin at
// the top-left corner, y growing downwards.
struct Pointer {
  int id = 0;
  Vector2 position;
  Vector2 pressPosition;
  PointerPhase phase = PointerPhase::Began;
  bool pressedThisFrame = false;  // also true for a press and release inside one frame
};

// One pointer event of this frame, in the order it was queued; the widget
// event system replays these so that a tap shorter than a frame still clicks.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  int id = 0;
  Vector2 position;
};

class Input {
 public:
  // The id the window backend gives the mouse; fingers use their own ids.
  static constexpr int kMousePointerId = -1;

  static bool GetKey(Key key);      // held now
  static bool GetKeyDown(Key key);  // went down in this frame
  static bool GetKeyUp(Key key);    // went up in this frame
  static bool anyKeyDown();
  static bool anyKeyUp();  // some key was let go this frame

  // Device events, applied at the next BeginFrame(). A down of a key that is
  // already held (keyboard repeat) and an up of a key that is not held are
  // ignored, as are keys outside the enum.
  static void QueueKeyDown(Key key);
  static void QueueKeyUp(Key key);
  // A down for an id that is already pressed, and a move or up for an id that
  // is not, are ignored.
  static void QueuePointerDown(int id, float x, float y);
  static void QueuePointerMove(int id, float x, float y);
  static void QueuePointerUp(int id, float x, float y);

  // Pressed pointers, plus those released in this frame (phase Ended).
  static const std::vector<Pointer>& pointers();
  static const Pointer* GetPointer(int id);  // nullptr when not pressed this frame
  static const std::vector<PointerEvent>& pointerEvents();

  // Frame machinery (InstallStandardHooks wires these into the loop).
  static void BeginFrame();
  static void EndFrame();
  // Forgets everything, queued events included; run by engine::ResetRun().
  static void Reset();
};

}  // namespace engine
