#pragma once
// Two small timer demos for the diagnostics screen: each registers one timer,
// shows its remaining seconds in a label while it counts, and logs the end.
// TestTime can start either way; TestTimeTwo only the countdown.
#include <string>

#include "framework/time/time_manager.h"
#include "platform/core/all.h"
#include "platform/ui/text.h"

namespace CorvaneGames::TimeManager {

class TimeDemo : public engine::Component {
 public:
  std::string nameTime;
  int waktu = 0;  // minutes
  engine::Ref<engine::Text> test;

  void OnCallBackTime(float time, bool endTime, const std::string& name);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  engine::Ref<TimeManager> time;
};

class TestTime : public TimeDemo {
 public:
  void StartTime();       // cooldown
  void StartCountdown();  // countdown
};

class TestTimeTwo : public TimeDemo {
 public:
  void StartTime();  // countdown
};

}  // namespace CorvaneGames::TimeManager
