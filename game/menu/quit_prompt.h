#pragma once
// The menu's "Quit?" question: Esc (the back button on a phone, a controller's
// Back) asks it, the settings panel's Quit button too; yes ends the game, no or
// Esc again closes it.
// With another dialog open, Esc is that dialog's way back instead.
#include <vector>

#include "game/menu/pad_navigator.h"
#include "platform/core/all.h"

class QuitPrompt : public engine::Component {
 public:
  engine::Ref<engine::GameObject> dialog;
  // The menu's other dialogs, in drawing order: Esc answers the topmost open
  // one with its way back (the settings' DONE, an offer's X, the rating's
  // LATER) rather than asking over it.
  std::vector<engine::Ref<PadDialog>> others;

  void Ask();
  void Yes();
  void No();
  bool isOpen() const;

 protected:
  void Update() override;
};
