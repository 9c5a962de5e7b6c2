#include "framework/time/time_data.h"

#include "framework/time/time_manager.h"
#include "platform/core/time.h"

namespace CorvaneGames::TimeManager {
namespace {

void Tell(float remaining, bool endTime, const std::string& name) {
  if (auto* manager = TimeManager::instance.get(); manager && !manager->OnCallbackCoroutine.empty())
    manager->OnCallbackCoroutine.Raise(remaining, endTime, name);
}

}  // namespace

engine::Routine TimeData::StartTimeCoroutine() {
  if (runCoroutine) co_return;
  runCoroutine = true;
  const unsigned mine = ++run;
  startTimeCoroutine().set(true);
  // Everything is read back from the store each pass: if the game is killed,
  // what is stored is exactly where the countdown stood.
  for (;;) {
    const float remaining = timeCoroutine().get();
    if (!(remaining > 0.1f)) {
      EndTime();
      co_return;
    }
    timeCoroutine().set(remaining - engine::Time::deltaTime);
    counted += engine::Time::deltaTime;
    Tell(timeCoroutine().get(), false, name);
    if (run != mine) co_return;
    co_await engine::WaitForFixedUpdate{};
    if (run != mine) co_return;
  }
}

void TimeData::EndTime() {
  startTimeCoroutine().set(false);
  runCoroutine = false;
  ++run;
  counted = 0;
  timeCoroutine().set(timeCal());
  Tell(timeCoroutine().get(), true, name);
}

}  // namespace CorvaneGames::TimeManager
