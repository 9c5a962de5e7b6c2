#include "platform/ui/button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData&) { onPointerDown.Invoke(); }

// Runs whatever the state is now: a pedal switched off while held must still
// let go of its flag.
void Button::OnPointerUp(const PointerEventData&) { onPointerUp.Invoke(); }

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
