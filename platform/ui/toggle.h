#pragma once
// An on/off switch: a click flips it; its checkmark graphic is enabled only
// while it is on.
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace engine {

class Toggle : public Selectable {
 public:
  // The checkmark; UpdateVisuals() applies a change made after the toggle woke.
  Ref<Graphic> graphic;
  // Raised with the new state whenever it really changes (not for
  // SetIsOnWithoutNotify).
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  void UpdateVisuals();

  void OnPointerClick(const PointerEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void Set(bool on, bool notify);
  bool isOn_ = true;
};

}  // namespace engine
