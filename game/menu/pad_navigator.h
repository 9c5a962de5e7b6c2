#pragma once
// A game controller or the keyboard on the screens: the stick, the pad or the
// arrow keys move a focus from button to button (the nearest one the way it
// is pushed), A, Enter or Space presses the focused one through the same
// pointer events a finger makes, and B takes a dialog's way back. The focused
// button is shown a little larger; a focused slider takes left and right for
// its value. Only what the player could tap counts: under an open dialog,
// only the dialog's buttons, switches and sliders. Esc and the controller's
// Back are not this navigator's: the menu's quit question and the level's
// pause menu take them, each as its screen's own way back.
//
// Focus shows only once the player has used the controller or the keys, and
// from then on a dialog that opens starts with its first button focused, so
// a player on a controller never has to reach for the mouse.
#include <vector>

#include "platform/core/all.h"
#include "platform/ui/button.h"
#include "platform/ui/selectable.h"

// Marks a dialog's full-screen cover with what the controller needs to know
// about it: the button B presses (its way back: resume, no, close) and the
// button the focus starts on (when unset, the first one drawn).
class PadDialog : public engine::Component {
 public:
  engine::Ref<engine::Button> back;
  engine::Ref<engine::Button> first;
};

class PadNavigator : public engine::Component {
 public:
  static constexpr float kFocusScale = 1.08f;

  // In a level the pedals and the pause button have buttons of their own on
  // the controller (and A is the gas): the focus lives only in dialogs there.
  bool dialogsOnly = false;

  engine::Selectable* focused() const { return focus.get(); }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  struct Screen {
    std::vector<engine::Selectable*> widgets;  // what can be pressed now, in drawing order
    engine::GameObject* dialog = nullptr;      // the topmost open dialog's cover, if any
  };
  Screen Look() const;
  engine::Selectable* Entry(const Screen& screen) const;
  void Move(const Screen& screen, engine::Vector2 direction);
  void Press(engine::Selectable& widget);
  void SetFocus(engine::Selectable* widget);

  engine::Ref<engine::Selectable> focus;
  engine::Vector3 focusGrowth{};  // what the focus added to its scale
  // Where the focus was before a dialog took it, to go back to when it closes.
  engine::Ref<engine::Selectable> beforeDialog;
  bool engaged = false;  // the player has used the controller or the keys
};
