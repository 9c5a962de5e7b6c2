#include "framework/time/on_closed_time.h"

#include "framework/time/time_manager.h"

namespace CorvaneGames::TimeManager {

void OnClosedTime::Awake() { timeManager = engine::FindObjectOfType<TimeManager>(); }

void OnClosedTime::OnApplicationPause(bool paused) {
  if (paused) OnClosed();
}

void OnClosedTime::OnDisable() { OnClosed(); }

void OnClosedTime::OnClosed() {
  auto* manager = timeManager.get();
  if (!manager) return;
  // By index: saving never adds timers, but the registry is the manager's.
  for (size_t i = 0; i < manager->TimeWait.size(); ++i) manager->SaveTimeCoroutine(manager->TimeWait[i].name);
}

}  // namespace CorvaneGames::TimeManager
