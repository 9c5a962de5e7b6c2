#pragma once
// Base of the widgets a player presses: whether it can be pressed now, and
// the state the renderer shows it in.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace engine {

class EventSystem;

enum class SelectionState { Normal, Pressed, Disabled };

// Tints of the target graphic per state.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerHandler {
 public:
  // The graphic the state tints; the Graphic on the same object when not set
  // by the time the widget wakes.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Interactable, enabled and active in the hierarchy.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

  SelectionState state() const;
  bool isPressed() const { return pressCount_ > 0; }
  Color tint() const;

 protected:
  void Awake() override;

 private:
  friend class EventSystem;
  bool interactable_ = true;
  int pressCount_ = 0;  // pointers holding it now
};

}  // namespace engine
