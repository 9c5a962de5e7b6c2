#pragma once
// Stores the instant of every started countdown when the game loses the
// player (focus lost, minimised) and when it is switched off (its scene left,
// or the game quitting), so the time away can be taken off at the next start.
#include "platform/core/all.h"

namespace CorvaneGames::TimeManager {

class TimeManager;

class OnClosedTime : public engine::Component {
 public:
  engine::Ref<TimeManager> timeManager;

  void OnClosed();

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;
};

}  // namespace CorvaneGames::TimeManager
