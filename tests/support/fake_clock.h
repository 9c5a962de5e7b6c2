#pragma once
// A wall clock that stands still until the test moves it, so "the game was
// closed for 30 seconds" is one line and never depends on the machine's time.
#include "platform/data/date_time.h"

namespace test {

class FakeClock {
 public:
  explicit FakeClock(engine::DateTime start = {2026, 12, 18, 9, 24, 17}) : now_(start) {
    engine::Clock::SetForTest([this] { return now_; });
  }
  ~FakeClock() { engine::Clock::ResetForTest(); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  engine::DateTime now() const { return now_; }
  void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }
  void Set(engine::DateTime t) { now_ = t; }

 private:
  engine::DateTime now_;
};

}  // namespace test
