#pragma once
// One named timer. Its state lives in the preference store under keys made
// from its name, so it survives a restart; only `runCoroutine` is per process.
#include <string>

#include "platform/core/routine.h"
#include "platform/prefs/stored.h"

namespace CorvaneGames::TimeManager {

struct TimeData {
  std::string name;
  float timeWait = 0;         // minutes
  bool runCoroutine = false;  // this process runs the countdown routine
  // Bumped by every end, so a routine whose run was ended from outside (a
  // check that found the time used up) stops instead of counting on as a
  // second, unseen countdown.
  unsigned run = 0;
  // Seconds since the stored instant that are already off the remaining time
  // (counted by the routine, or taken off by an earlier check), so the time
  // away is taken off once, whatever number of checks follow.
  double counted = 0;

  // Duration in seconds.
  float timeCal() const { return timeWait * 60.0f; }
  // Remaining countdown seconds, key N; a fresh timer reads its full length.
  engine::StoredFloat timeCoroutine() const { return engine::StoredFloat(name, timeCal()); }
  // The countdown is started, key N + "runTime".
  engine::StoredSwitch startTimeCoroutine() const { return engine::StoredSwitch(name + "runTime"); }
  // The cooldown is started, key N + "startTime".
  engine::StoredSwitch startTime() const { return engine::StoredSwitch(name + "startTime"); }
  // The instant last stored for this timer, key N + "Timeloop".
  engine::StoredText timeLoop() const { return engine::StoredText(name + "Timeloop"); }

  // The countdown, one pass per physics step; the manager runs it.
  engine::Routine StartTimeCoroutine();
  // Back to idle with the full length stored; subscribers hear the end.
  void EndTime();
};

}  // namespace CorvaneGames::TimeManager
