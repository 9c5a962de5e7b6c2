/*
 * Registers one timer with the manager and shows its reports in a label. Subscribing in OnEnable
 * comes before registering in Start, so the report that registration itself can raise is heard.
 */
#include "framework/time/test_time.h"

#include "platform/data/number_format.h"

namespace CorvaneGames::TimeManager {

void TimeDemo::Awake() { time = engine::FindObjectOfType<TimeManager>(); }

void TimeDemo::OnEnable() {
  if (auto* m = time.get()) m->OnCallbackCoroutine.Add(this, &TimeDemo::OnCallBackTime);
}

void TimeDemo::OnDisable() {
  if (auto* m = time.get()) m->OnCallbackCoroutine.Remove(this, &TimeDemo::OnCallBackTime);
}

void TimeDemo::Start() {
  // Minutes go in and seconds come back: 2 gives 120.
  if (auto* m = time.get()) m->AddTime(nameTime, static_cast<float>(waktu), &gameObject());
}

void TimeDemo::OnCallBackTime(float remaining, bool endTime, const std::string& name) {
  // The event carries every timer's reports, so others are dropped here.
  if (name != nameTime) return;
  if (auto* label = test.get()) label->SetText(engine::FormatFloat(remaining));
  if (endTime) engine::Debug::Log("Waktu Berakhir : " + name);
}

void TestTime::StartTime() {
  // A cooldown raises no reports while it runs, so the label stays still.
  if (auto* m = time.get()) m->StartTime(nameTime);
}

void TestTime::StartCountdown() {
  if (auto* m = time.get()) m->StartTimeWithCoroutine(nameTime);
}

void TestTimeTwo::StartTime() {
  if (auto* m = time.get()) m->StartTimeWithCoroutine(nameTime);
}

}  // namespace CorvaneGames::TimeManager
