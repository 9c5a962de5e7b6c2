#pragma once
// Shows and hides a level's pause menu: the pause button, Esc, and the window
// losing focus open it; resume closes it.
#include "game/level/pause_restart.h"
#include "platform/core/all.h"

class PauseMenu : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<PauseRestart> buttons;

  void Open();
  void Close();
  bool isOpen() const;

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
};
