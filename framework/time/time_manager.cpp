#include "framework/time/time_manager.h"

#include <cmath>

#include "framework/time/on_closed_time.h"

namespace CorvaneGames::TimeManager {

using engine::Debug;

void TimeManager::Awake() {
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
}

TimeData* TimeManager::Find(std::string_view name) {
  for (auto& t : TimeWait)
    if (t.name == name) return &t;
  return nullptr;
}

void TimeManager::AddTime(const std::string& name, float timeWait, engine::GameObject* saverHost) {
  const bool known = Find(name) != nullptr;
  AddComponentTime(saverHost);
  if (!known) TimeWait.push_back(TimeData{name, timeWait, false});
  LoadTimeCoroutine(name);
  LoadTime(name);
}

void TimeManager::SetTime(const std::string& name, float timeWait) {
  if (auto* t = Find(name)) t->timeWait = timeWait;
}

void TimeManager::AddComponentTime(engine::GameObject* saverHost) {
  onClosed = engine::FindObjectOfType<OnClosedTime>();
  if (onClosed) return;
  if (saverHost && !saverHost->destroyed()) saverHost->AddComponent<OnClosedTime>();
}

// ------------------------------------------------------------------ cooldown

bool TimeManager::CheckTime(const std::string& name) {
  TimeData* t = Find(name);
  LoadTime(name);
  if (!t) {
    Debug::Log(name + " This Name Not Found!");
    return false;
  }
  return t->startTime().get();
}

void TimeManager::StartTime(const std::string& name) {
  TimeData* t = Find(name);
  if (!t) {
    Debug::Log("(StartTime)Nama tidak ada : " + name);
    return;
  }
  if (t->startTimeCoroutine().get()) {
    Debug::Log("Time Coroutine Sedang berjalan, tidak bisa menjalankan Time");
    return;
  }
  if (!t->startTime().get()) {
    SetDateTime(name);
    t->startTime().set(true);
  }
}

void TimeManager::LoadTime(const std::string& name) {
  TimeData* t = Find(name);
  if (!t) {
    Debug::Log("(LoadTime)Nama tidak ada : " + name);
    return;
  }
  if (t->startTime().get() && GeDateTime(name) > t->timeCal()) t->startTime().set(false);
}

// ----------------------------------------------------------------- countdown

bool TimeManager::CheckTimeCoroutine(const std::string& name) {
  TimeData* t = Find(name);
  LoadTimeCoroutine(name);
  if (!t) {
    Debug::Log(name + " This Name Not Found!");
    return false;
  }
  return t->startTimeCoroutine().get();
}

void TimeManager::StartTimeWithCoroutine(const std::string& name) {
  TimeData* t = Find(name);
  if (!t) {
    Debug::Log("Nama tidak ada : " + name);
    return;
  }
  if (t->startTime().get()) {
    Debug::Log("Time Sedang berjalan, tidak bisa menjalankan Time Coroutine");
    return;
  }
  if (!t->startTimeCoroutine().get() && !t->runCoroutine) {
    // A fresh countdown starts from now: an instant left by an earlier run
    // would otherwise count as time away at the next check.
    SetDateTime(name);
    StartRoutine(t->StartTimeCoroutine());
  }
}

void TimeManager::LoadTimeCoroutine(const std::string& name) {
  TimeData* t = Find(name);
  if (!t) {
    Debug::Log("(LoadTimeCoroutine)Nama tidak ada : " + name);
    return;
  }
  if (t->startTimeCoroutine().get()) {
    const float remaining = t->timeCoroutine().get();
    const float elapsed = GeDateTime(name);
    // Only the part of the time since the instant that nothing has taken off
    // yet: a check right after the registration, or one after a focus loss
    // during which the routine kept counting, must not take it off again.
    float away = elapsed - static_cast<float>(t->counted);
    // A routine that ran ahead of the wall clock (a headless run steps game
    // time faster than real time) gets nothing back; a clock set back does.
    if (away < 0 && elapsed >= 0) away = 0;
    if (remaining > away) {
      if (away != 0) t->counted = elapsed;
      t->timeCoroutine().set(remaining - away);
      if (!t->runCoroutine) StartRoutine(t->StartTimeCoroutine());
      return;
    }
  }
  t->EndTime();
}

void TimeManager::SaveTimeCoroutine(const std::string& name) {
  TimeData* t = Find(name);
  if (!t) {
    Debug::Log("(SaveTimeCoroutine)Nama tidak ada : " + name);
    return;
  }
  if (t->startTimeCoroutine().get()) SetDateTime(name);
}

// ------------------------------------------------------------------ instants

float TimeManager::GeDateTime(const std::string& name) {
  const std::string text = engine::StoredText(name + "Timeloop").get();
  if (text.empty()) return 0;
  const auto stored = engine::DateTime::Parse(text);
  if (!stored) {
    // Written by another build or damaged: treat it as never stored rather
    // than guess, so a countdown resumes with what it had left.
    Debug::LogWarning("Timer " + name + ": stored instant \"" + text + "\" is unreadable; counting it as none");
    return 0;
  }
  centuryBegin = *stored;
  const double seconds = engine::SecondsBetween(centuryBegin, engine::Clock::Now());
  return static_cast<float>(std::nearbyint(seconds));  // halves to even, the default rounding mode
}

void TimeManager::SetDateTime(const std::string& name) {
  centuryBegin = engine::Clock::Now();
  engine::StoredText(name + "Timeloop").set(centuryBegin.ToString());
  if (auto* t = Find(name)) t->counted = 0;
}

}  // namespace CorvaneGames::TimeManager
