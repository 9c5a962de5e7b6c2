/*
 * Gives the current local time from a replaceable function or, when none is set, from the system
 * clock. The replacement sits in one process-wide slot, read and written under one mutex.
 */
#include <ctime>
#include <mutex>
#include <utility>

#include "platform/data/date_time.h"

namespace engine {
namespace {

std::mutex& OverrideMutex() {
  static std::mutex m;
  return m;
}
std::function<DateTime()>& Override() {
  static std::function<DateTime()> now;
  return now;
}

DateTime LocalWallClock() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  // If the local conversion fails, the UTC fields are used instead.
  if (localtime_r(&t, &tm) == nullptr) return DateTime::FromUnix(static_cast<int64_t>(t));
  DateTime out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  return out;
}

}  // namespace

DateTime Clock::Now() {
  std::function<DateTime()> now;
  {
    std::lock_guard lock(OverrideMutex());
    now = Override();
  }
  // Called on a copy after the lock is released, so a replacement may itself use Clock without
  // deadlocking.
  return now ? now() : LocalWallClock();
}

void Clock::SetForTest(std::function<DateTime()> now) {
  std::lock_guard lock(OverrideMutex());
  Override() = std::move(now);
}

void Clock::ResetForTest() { SetForTest(nullptr); }

}  // namespace engine
