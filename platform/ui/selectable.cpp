/*
 * Derives the shown state from two fields and the tint from that state. Not interactable wins over
 * held, so a widget switched off under a finger shows as disabled at once.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"

namespace engine {

SelectionState Selectable::state() const {
  if (!interactable_) return SelectionState::Disabled;
  return pressCount_ > 0 ? SelectionState::Pressed : SelectionState::Normal;
}

Color Selectable::tint() const {
  switch (state()) {
    case SelectionState::Pressed:
      return colors.pressedColor;
    case SelectionState::Disabled:
      return colors.disabledColor;
    case SelectionState::Normal:
      break;
  }
  return colors.normalColor;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

}  // namespace engine
