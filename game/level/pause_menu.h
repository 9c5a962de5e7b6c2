#pragma once
// Shows and hides a level's pause menu: the pause button, Esc, and the window
// losing focus open it; resume closes it. It opens only while the level is
// being driven: over the results panel or the loading overlay there is nothing
// to hold, and a pause there would only hide them (and their coins).
#include <functional>

#include "game/level/pause_restart.h"
#include "platform/core/all.h"

class PauseMenu : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<PauseRestart> buttons;
  engine::Ref<engine::GameObject> pauseButton;  // hidden while there is nothing to pause
  // Makes the menu's window (and sets `panel` and `buttons`) when it first
  // opens: most levels are never paused, and a build that skips it is faster.
  std::function<void(PauseMenu&)> build;

  void Open();
  void Close();
  bool isOpen() const;
  // A vehicle is on the road with its engine running, and no overlay is up.
  static bool LevelIsBeingDriven();

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
};
