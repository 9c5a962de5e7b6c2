#pragma once
// The buttons of a level's pause menu.
#include "platform/core/all.h"

class PauseRestart : public engine::Component {
 public:
  void Pause();
  void Resume();
  void Restart();
  void Exit();
};
