/*
 * Flips on a click and keeps the checkmark in step. Set refreshes it even when the state stays,
 * which picks up a replaced graphic, and raises the event last.
 */
#include "platform/ui/toggle.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) {
    UpdateVisuals();
    return;
  }
  isOn_ = on;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::UpdateVisuals() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnEnable() { UpdateVisuals(); }

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
