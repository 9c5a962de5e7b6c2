#pragma once
// Pointer notifications of a widget object. A component that also derives
// from PointerHandler receives them when a press lands on its object (or on a
// child graphic with no handler of its own):
//   OnPointerDown  pressed on it;
//   OnDrag         the pressing pointer moved (wherever it is now);
//   OnPointerUp    the pressing pointer was released, wherever that is, also
//                  when the object was switched off or made non-interactable
//                  meanwhile, so a press is always balanced;
//   OnPointerClick released over the same object, still active and, if it has
//                  a Selectable, still interactable. Comes after OnPointerUp.
// A press on an object whose Selectable is not interactable reaches none of
// its handlers.
#include "platform/core/math.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;       // window pixels, origin top-left
  Vector2 pressPosition;  // where this press began
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& /*e*/) {}
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
  virtual void OnPointerClick(const PointerEventData& /*e*/) {}
};

}  // namespace engine
