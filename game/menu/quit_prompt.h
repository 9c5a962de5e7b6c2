#pragma once
// The menu's "Quit?" question: Esc (the back button on a phone) asks it, the
// settings panel's Quit button too; yes ends the game, no or Esc again closes it.
#include "platform/core/all.h"

class QuitPrompt : public engine::Component {
 public:
  engine::Ref<engine::GameObject> dialog;
  // A panel that Esc closes first, when it is open (the settings).
  engine::Ref<engine::GameObject> closeFirst;

  void Ask();
  void Yes();
  void No();
  bool isOpen() const;

 protected:
  void Update() override;
};
