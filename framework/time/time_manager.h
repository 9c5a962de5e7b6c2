#pragma once
// Named timers that survive restarts. A name is used in one of two ways at a
// time: a cooldown, worked out from the stored start instant whenever it is
// asked for (so it runs on while the game is closed), or a countdown that
// counts stored seconds down every physics step and tells subscribers.
//
// The first manager is kept across scene loads; later copies remove their own
// object. The countdown routines run on it, so they carry on across scenes.
#include <deque>
#include <string>
#include <string_view>

#include "framework/time/time_data.h"
#include "platform/core/all.h"
#include "platform/data/date_time.h"

namespace CorvaneGames::TimeManager {

class OnClosedTime;

// (remaining seconds, true only for the call that reports the end, timer name)
using CallBackTime = engine::Event<float, bool, const std::string&>;

class TimeManager : public engine::Component {
 public:
  // A deque, because a running countdown holds on to its TimeData: growing
  // the registry must never move the timers already in it.
  std::deque<TimeData> TimeWait;
  static inline engine::Ref<TimeManager> instance;
  engine::Ref<OnClosedTime> onClosed;
  CallBackTime OnCallbackCoroutine;
  engine::DateTime centuryBegin;

  void AddTime(const std::string& name, float timeWait, engine::GameObject* saverHost);
  void SetTime(const std::string& name, float timeWait);
  void AddComponentTime(engine::GameObject* saverHost);

  bool CheckTime(const std::string& name);
  void StartTime(const std::string& name);
  void LoadTime(const std::string& name);

  bool CheckTimeCoroutine(const std::string& name);
  void StartTimeWithCoroutine(const std::string& name);
  void LoadTimeCoroutine(const std::string& name);
  void SaveTimeCoroutine(const std::string& name);

  // The registered timer of this name (first match), or null.
  TimeData* Find(std::string_view name);

 protected:
  void Awake() override;

 private:
  float GeDateTime(const std::string& name);
  void SetDateTime(const std::string& name);
};

}  // namespace CorvaneGames::TimeManager
