#pragma once
// Turns this frame's pointer events into widget notifications (see
// pointer_handler.h). Each press hit-tests the canvases top to bottom: the
// topmost active, enabled raycast-target Graphic under the pointer decides,
// even when it belongs to no widget (a panel shields what lies under it).
// From that graphic's object upwards, the first object with an enabled
// PointerHandler component receives the press. Every pointer keeps its own
// pressed object, so two fingers hold two pedals at once.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class Graphic;
class Selectable;
struct PointerEvent;

class EventSystem {
 public:
  // Step 2 of the frame, after Input::BeginFrame().
  static void Process();

  // The topmost raycast-target graphic at a window pixel, over all canvases;
  // nullptr when none (or the pixel is on a letterbox bar).
  static Graphic* RaycastGraphic(Vector2 screenPoint);
  // The object a press at this window pixel would go to (whether or not it
  // is interactable); nullptr when none.
  static GameObject* PressTargetAt(Vector2 screenPoint);
  // The object a pointer holds now; nullptr when it holds none.
  static GameObject* pressedObject(int pointerId);

  // Forgets every press without notifying anyone; run by engine::ResetRun().
  static void Reset();

 private:
  static void OnDown(const PointerEvent& ev);
  static void OnMove(const PointerEvent& ev);
  static void OnUp(const PointerEvent& ev);
};

}  // namespace engine
