// Named timers that outlive the process: cooldowns worked out from a stored
// instant, countdowns that count stored seconds down every physics step.
#include "framework/time/time_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/time/on_closed_time.h"
#include "platform/prefs/prefs.h"
#include "tests/support/fake_clock.h"
#include "tests/support/headless.h"

using CorvaneGames::TimeManager::OnClosedTime;
using CorvaneGames::TimeManager::TimeData;
using CorvaneGames::TimeManager::TimeManager;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

// One report of OnCallbackCoroutine as it arrived. A counting step has endTime false and carries
// the seconds left; an end has endTime true and carries the timer's full length.
struct Call {
  float time;
  bool endTime;
  std::string name;
};

// Tests here drive two separate times: the fake wall clock, against which stored instants are
// measured, and game time, which Frames and Seconds move and the countdown routine counts. The
// preference store links one run to the next.
class TimerTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    StartRun();
  }

  // A fresh run of the application: a new manager, a host for the saver, and
  // a subscriber that records every call. The store is kept.
  void StartRun() {
    // Comes before the scene is built, because the manager is reached through a static instance
    // and a second manager in the same run removes itself.
    engine::ResetRun();
    calls.clear();
    StartScene([this] {
      engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
      host = engine::GameObject::Create("Host");
    });
    // Subscribing has to wait until the scene has made the manager, and has to come before a test
    // calls AddTime, because registration already raises a report.
    Manager().OnCallbackCoroutine.Add([this](float t, bool end, const std::string& n) {
      calls.push_back({t, end, n});
    });
  }

  static TimeManager& Manager() { return *TimeManager::instance; }
  // The seconds left are stored under the bare timer name. A result of -1 means that nothing was
  // stored, which a real remainder would not give.
  static float Remaining(const std::string& name) { return Prefs::GetFloat(name, -1); }
  static std::string Stored(const std::string& key) { return Prefs::GetString(key, "<none>"); }

  // What a countdown left behind when the game was closed `secondsAgo` ago.
  void StoreStartedCountdown(const std::string& name, float remaining, double secondsAgo) {
    // A countdown lives in three keys: the bare name for the seconds left, the name plus "runTime"
    // for the running switch, and the name plus "Timeloop" for the instant it was last saved.
    Prefs::SetFloat(name, remaining);
    Prefs::SetString(name + "runTime", "True");
    // A negative secondsAgo puts the instant in the future, as if the clock had been set back
    // while the game was closed.
    engine::DateTime then = clock.now().AddSeconds(-secondsAgo);
    Prefs::SetString(name + "Timeloop", then.ToString());
  }

  std::vector<Call> CallsFor(const std::string& name, bool endTime) const {
    std::vector<Call> out;
    for (const auto& c : calls)
      if (c.name == name && c.endTime == endTime) out.push_back(c);
    return out;
  }

  // Moved by Advance. Frames and Seconds leave it where it is, so a test that wants both times to
  // pass must move both.
  test::FakeClock clock;
  // The object that AddTime gives the saver component to. It belongs to the scene, so StartRun
  // makes a new one.
  engine::GameObject* host = nullptr;
  std::vector<Call> calls;
};

TEST_F(TimerTest, RegisteringAnIdleTimerStoresItsFullLengthAndReportsAnEnd) {
  // Lengths are given in minutes and kept in seconds: 2 becomes 120.
  Manager().AddTime("Gift", 2, host);
  EXPECT_FLOAT_EQ(Remaining("Gift"), 120);
  EXPECT_EQ(Stored("GiftrunTime"), "False");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FLOAT_EQ(calls[0].time, 120);
  EXPECT_TRUE(calls[0].endTime);
  EXPECT_EQ(calls[0].name, "Gift");
  // The registration made sure a saver exists to store the instant on pause.
  EXPECT_NE(host->GetComponent<OnClosedTime>(), nullptr);
}

TEST_F(TimerTest, ANameRegisteredAgainKeepsItsDurationUntilSetTimeChangesIt) {
  Manager().AddTime("Gift", 2, host);
  // The second registration asks for 5 minutes, but the entry keeps its 2 and no second entry is
  // added. A changed length has to go through SetTime.
  Manager().AddTime("Gift", 5, host);
  ASSERT_NE(Manager().Find("Gift"), nullptr);
  EXPECT_FLOAT_EQ(Manager().Find("Gift")->timeWait, 2);
  EXPECT_EQ(Manager().TimeWait.size(), 1u);
  Manager().SetTime("Gift", 5);
  EXPECT_FLOAT_EQ(Manager().Find("Gift")->timeWait, 5);
  Manager().SetTime("Nobody", 9);  // changes nothing, says nothing
  EXPECT_EQ(Manager().TimeWait.size(), 1u);
  // Only one saver however often timers register.
  EXPECT_EQ(host->GetComponents<OnClosedTime>().size(), 1u);
}

// ------------------------------------------------------------------ cooldown

struct CooldownCase {
  const char* name;
  // Negative values move the clock to before the start.
  double after;  // seconds after the start
  bool running;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures instead of the struct's bytes.
void PrintTo(const CooldownCase& c, std::ostream* os) { *os << c.name; }

class CooldownAfter : public TimerTest, public ::testing::WithParamInterface<CooldownCase> {};

// The length here is 1 minute, and the cooldown ends when the elapsed seconds exceed 60, not when
// they reach it: 60 still runs, 61 has ended.
TEST_P(CooldownAfter, RunsUntilMoreWholeSecondsThanItsLengthHavePassed) {
  Manager().AddTime("Promo", 1, host);
  Manager().StartTime("Promo");
  EXPECT_EQ(Stored("PromostartTime"), "True");
  // Comparing the texts exactly works because the fake clock has not moved since the start.
  EXPECT_EQ(Stored("PromoTimeloop"), clock.now().ToString());
  clock.Advance(GetParam().after);
  EXPECT_EQ(Manager().CheckTime("Promo"), GetParam().running);
  // No routine watches a cooldown. The check that finds it over is what turns the stored switch to
  // "False".
  EXPECT_EQ(Stored("PromostartTime"), GetParam().running ? "True" : "False");
}

// The lambda names each instance after its case, so the names have to be unique and made of
// characters GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(Timers, CooldownAfter,
                         ::testing::Values(CooldownCase{"AtOnce", 0, true},
                                           CooldownCase{"SixtySecondsStillRuns", 60, true},
                                           CooldownCase{"SixtyOneSecondsHasEnded", 61, false},
                                           CooldownCase{"ClockSetBackKeepsItRunning", -3600, true},
                                           CooldownCase{"DaysLater", 3 * 86400, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, ACooldownRunsOnWhileTheGameIsClosed) {
  Manager().AddTime("Promo", 1, host);
  Manager().StartTime("Promo");
  clock.Advance(30);
  // A new manager knows nothing of the old one, so the running cooldown can come only from the
  // stored switch and instant.
  StartRun();
  Manager().AddTime("Promo", 1, host);
  EXPECT_TRUE(Manager().CheckTime("Promo"));
  // 30 s before the restart and 31 s after it make 61, one more than the length.
  clock.Advance(31);
  EXPECT_FALSE(Manager().CheckTime("Promo"));
}

TEST_F(TimerTest, StartingARunningCooldownKeepsItsFirstInstant) {
  Manager().AddTime("Promo", 1, host);
  Manager().StartTime("Promo");
  const std::string first = Stored("PromoTimeloop");
  clock.Advance(45);
  Manager().StartTime("Promo");
  EXPECT_EQ(Stored("PromoTimeloop"), first);
  // 45 + 16 = 61 s since the first start, so it has ended. Had the second start moved the instant,
  // only 16 s would have passed and the cooldown would still run.
  clock.Advance(16);
  EXPECT_FALSE(Manager().CheckTime("Promo"));
}

// ----------------------------------------------------------------- countdown

TEST_F(TimerTest, ACountdownCountsGameTimeAndEndsAtATenthOfASecond) {
  Manager().AddTime("Quick", 0.01f, host);  // 0.6 s
  // Registration already reported an end. Dropping it lets the single end expected below be the
  // countdown's own.
  calls.clear();
  Manager().StartTimeWithCoroutine("Quick");
  EXPECT_EQ(Stored("QuickrunTime"), "True");
  EXPECT_TRUE(Manager().Find("Quick")->runCoroutine);
  // About 0.4 s of the 0.6 should be left, and the bounds on either side leave room for how steps
  // fall within frames.
  Seconds(0.2);
  const float after = Remaining("Quick");
  EXPECT_LT(after, 0.6f);
  EXPECT_GT(after, 0.3f);
  // Steps report what they stored, in falling order.
  const auto steps = CallsFor("Quick", false);
  // Makes sure the falling-order loop has something to compare; with fewer than two steps it would
  // pass without checking anything.
  ASSERT_GE(steps.size(), 5u);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i].time, steps[i - 1].time);

  // Stopped game time stops the countdown.
  engine::Time::timeScale = 0;
  Seconds(1);
  // The stored value still equals the last report, so no step ran during the second of stopped
  // time.
  EXPECT_FLOAT_EQ(Remaining("Quick"), CallsFor("Quick", false).back().time);
  engine::Time::timeScale = 1;

  Seconds(1);
  const auto ends = CallsFor("Quick", true);
  // The end is reported once, with the full 0.6 s instead of the little that was left, and the
  // store is reset to the same value, ready for the next start.
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FLOAT_EQ(ends[0].time, 0.6f);
  EXPECT_GT(CallsFor("Quick", false).back().time, 0.0f);  // never counted to zero
  EXPECT_FLOAT_EQ(Remaining("Quick"), 0.6f);
  EXPECT_EQ(Stored("QuickrunTime"), "False");
  EXPECT_FALSE(Manager().Find("Quick")->runCoroutine);
}

TEST_F(TimerTest, StartingACountedDownTimerTwiceRunsOneRoutine) {
  Manager().AddTime("Quick", 1, host);
  Manager().StartTimeWithCoroutine("Quick");
  Manager().StartTimeWithCoroutine("Quick");
  calls.clear();
  // Read after both starts, so that any pass a start makes at once is left out, as are the calls
  // cleared above.
  const int64_t steps = engine::Time::fixedStepCount();
  Frames(10);
  // One routine: one report per physics step, not two.
  EXPECT_EQ(static_cast<int64_t>(CallsFor("Quick", false).size()), engine::Time::fixedStepCount() - steps);
  // Ten frames come off the 60 s once. A second routine would take them off twice and miss the
  // tolerance.
  EXPECT_NEAR(Remaining("Quick"), 60.0f - 10 * test::kFrame, 0.03f);
}

struct RestartCase {
  const char* name;
  double closedFor;  // seconds the game was closed; negative: clock set back
  bool resumes;
  float remainingAfter;  // when it resumes
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class CountdownAfterRestart : public TimerTest, public ::testing::WithParamInterface<RestartCase> {};

// Each case starts with 100 s left on a 120 s timer. 30 s away leaves 70, and a clock set back by
// 20 gives 120. Being away for exactly 100 leaves 0, which counts as ended, so the store goes back
// to the full 120.
TEST_P(CountdownAfterRestart, TakesTheTimeAwayOffAtRegistration) {
  const auto& c = GetParam();
  StoreStartedCountdown("Reward", 100, c.closedFor);
  Manager().AddTime("Reward", 2, host);
  if (c.resumes) {
    EXPECT_EQ(Stored("RewardrunTime"), "True");
    EXPECT_TRUE(Manager().Find("Reward")->runCoroutine);
    // The routine's first pass already took the current frame's time off.
    EXPECT_NEAR(Remaining("Reward"), c.remainingAfter, 0.05f);
    // A countdown that resumes must not report an end on its way through registration.
    EXPECT_TRUE(CallsFor("Reward", true).empty());
    EXPECT_TRUE(Manager().CheckTimeCoroutine("Reward") || c.closedFor == 0);
  } else {
    EXPECT_EQ(Stored("RewardrunTime"), "False");
    EXPECT_FALSE(Manager().Find("Reward")->runCoroutine);
    EXPECT_FLOAT_EQ(Remaining("Reward"), 120);
    ASSERT_EQ(CallsFor("Reward", true).size(), 1u);
    EXPECT_FLOAT_EQ(CallsFor("Reward", true)[0].time, 120);
  }
}

INSTANTIATE_TEST_SUITE_P(Timers, CountdownAfterRestart,
                         ::testing::Values(RestartCase{"ThirtySecondsAway", 30, true, 70},
                                           RestartCase{"ExactlyAllOfItAway", 100, false, 0},
                                           RestartCase{"LongAway", 500, false, 0},
                                           RestartCase{"ClockSetBackGivesTimeBack", -20, true, 120},
                                           RestartCase{"NoTimeAway", 0, true, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

struct InstantCase {
  const char* name;
  // A null pointer means that the key is not written at all, unlike the empty string.
  const char* stored;
  bool warns;
};

void PrintTo(const InstantCase& c, std::ostream* os) { *os << c.name; }

class StoredInstant : public TimerTest, public ::testing::WithParamInterface<InstantCase> {};

// The remainder stays near 100 in each case and the countdown resumes; the cases differ only in
// the log. A missing or empty instant is passed over quietly, while text that cannot be read gives
// a warning.
TEST_P(StoredInstant, ThatCannotBeReadCountsAsNoTimeAway) {
  Prefs::SetFloat("Reward", 100);
  Prefs::SetString("RewardrunTime", "true");  // any letter case reads as a switch
  if (GetParam().stored) Prefs::SetString("RewardTimeloop", GetParam().stored);
  LogCapture log;
  Manager().AddTime("Reward", 2, host);
  EXPECT_NEAR(Remaining("Reward"), 100, 0.05f);
  EXPECT_TRUE(Manager().Find("Reward")->runCoroutine);
  bool warned = false;
  for (const auto& line : log.lines()) warned |= line.level == LogLevel::Warning;
  EXPECT_EQ(warned, GetParam().warns);
}

// 30 February has the expected shape but is no real day, so reading must check the date itself as
// well as the pattern.
INSTANTIATE_TEST_SUITE_P(Timers, StoredInstant,
                         ::testing::Values(InstantCase{"Missing", nullptr, false}, InstantCase{"Empty", "", false},
                                           InstantCase{"AnotherLocalesForm", "18.12.2026 09:24:17", true},
                                           InstantCase{"ImpossibleDate", "02/30/2026 10:00:00", true},
                                           InstantCase{"Garbage", "\x01zz", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, PauseAndQuitStoreTheInstantOfACountingTimerOnly) {
  Manager().AddTime("Reward", 2, host);
  Manager().AddTime("Idle", 2, host);
  Manager().StartTimeWithCoroutine("Reward");
  const std::string started = Stored("RewardTimeloop");  // a fresh countdown counts from now
  EXPECT_EQ(started, clock.now().ToString());
  // The clock moves before the resume so that a wrongly stored instant would differ from the one
  // kept at the start.
  clock.Advance(5);
  engine::Engine::SetApplicationPaused(false);  // a resume stores nothing
  EXPECT_EQ(Stored("RewardTimeloop"), started);
  engine::Engine::SetApplicationPaused(true);
  EXPECT_EQ(Stored("RewardTimeloop"), clock.now().ToString());
  // This timer was registered but not started, so the pause must not create an instant for it.
  EXPECT_EQ(Stored("IdleTimeloop"), "<none>");

  // Moves on from the instant stored by the pause, so the match below can come only from the quit.
  clock.Advance(7);
  engine::Engine::Shutdown();  // a normal quit switches the saver off
  EXPECT_EQ(Stored("RewardTimeloop"), clock.now().ToString());
}

TEST_F(TimerTest, ACountdownSurvivesARestartAndEndsInTheNextRun) {
  Manager().AddTime("Reward", 1, host);
  Manager().StartTimeWithCoroutine("Reward");
  Seconds(10);
  engine::Engine::Shutdown();
  const float left = Remaining("Reward");
  // 60 - 10 = 50. The wall clock stood still meanwhile, so only the routine's counting shows here.
  EXPECT_NEAR(left, 50, 0.1f);

  clock.Advance(20);
  StartRun();
  Manager().AddTime("Reward", 1, host);
  // Registration takes the 20 s away off the 50, leaving about 30. The check that follows must
  // leave that number alone.
  EXPECT_NEAR(Remaining("Reward"), left - 20, 0.1f);
  EXPECT_TRUE(Manager().CheckTimeCoroutine("Reward"));
  EXPECT_NEAR(Remaining("Reward"), left - 20, 0.1f);

  engine::Engine::Shutdown();
  // 40 s away is more than the roughly 30 s left, so the countdown is already over when the timer
  // is registered.
  clock.Advance(40);
  StartRun();
  Manager().AddTime("Reward", 1, host);
  EXPECT_FALSE(Manager().CheckTimeCoroutine("Reward"));
  EXPECT_EQ(CallsFor("Reward", true).size(), 2u);  // the registration and the check each report idle
}

TEST_F(TimerTest, TheTimeAwayIsTakenOffOnceHoweverOftenItIsChecked) {
  StoreStartedCountdown("Reward", 100, 30);
  Manager().AddTime("Reward", 2, host);
  // Registration has brought 100 down to 70. If a check did not move on from the old instant, each
  // pass would take another 30.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Manager().CheckTimeCoroutine("Reward"));
  EXPECT_NEAR(Remaining("Reward"), 70, 0.05f);
  // Later time away is taken off in its turn.
  engine::Engine::SetApplicationPaused(true);
  clock.Advance(20);  // in the background: no frames
  engine::Engine::SetApplicationPaused(false);
  // The pause stored a new instant, so this check takes off the 20 s since then: 70 - 20 = 50.
  EXPECT_TRUE(Manager().CheckTimeCoroutine("Reward"));
  EXPECT_NEAR(Remaining("Reward"), 50, 0.05f);
}

TEST_F(TimerTest, TimeTheRoutineCountedWhileUnfocusedIsNotTakenAgain) {
  Manager().AddTime("Reward", 1, host);
  Manager().StartTimeWithCoroutine("Reward");
  engine::Engine::SetApplicationPaused(true);  // focus lost, the window keeps running
  // Both times move together, one second a round. The routine counts 10 s off the 60, and the
  // check must see that the clock's 10 s are the same ones; taking them again would leave 40.
  for (int i = 0; i < 10; ++i) {
    Seconds(1);
    clock.Advance(1);
  }
  engine::Engine::SetApplicationPaused(false);
  EXPECT_TRUE(Manager().CheckTimeCoroutine("Reward"));
  EXPECT_NEAR(Remaining("Reward"), 50, 0.6f);
}

TEST_F(TimerTest, AFreshCountdownIgnoresAnInstantLeftByAnEarlierRun) {
  // Two days is far more than the 60 s length. Unless the start replaces this instant, the first
  // check would end the countdown.
  Prefs::SetString("RewardTimeloop", clock.now().AddSeconds(-2 * 86400).ToString());
  Manager().AddTime("Reward", 1, host);
  Manager().StartTimeWithCoroutine("Reward");
  Seconds(1);
  clock.Advance(1);
  EXPECT_TRUE(Manager().CheckTimeCoroutine("Reward"));
  EXPECT_NEAR(Remaining("Reward"), 59, 0.1f);
  // Game time running ahead of the wall clock is not handed back.
  Seconds(2);
  // The clock did not move during these 2 s, so counted time is ahead of it. The remainder goes
  // from 59 to 57; evening out the difference would raise it again.
  EXPECT_TRUE(Manager().CheckTimeCoroutine("Reward"));
  EXPECT_NEAR(Remaining("Reward"), 57, 0.1f);
}

TEST_F(TimerTest, ACountdownEndedByACheckStopsItsRoutine) {
  Manager().AddTime("Reward", 1, host);
  Manager().StartTimeWithCoroutine("Reward");
  Frames(3);
  engine::Engine::SetApplicationPaused(true);
  // Leaves an instant stored by the pause, from which the jump below is measured.
  engine::Engine::SetApplicationPaused(false);
  clock.Advance(120);  // the clock jumps while it counts
  // 120 s is more than what is left of the 60, so the check itself ends the countdown and has to
  // stop the routine too.
  EXPECT_FALSE(Manager().CheckTimeCoroutine("Reward"));
  // Removes the end reported by the check. Anything that arrives during the next second would come
  // from a routine still running.
  calls.clear();
  Seconds(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(Remaining("Reward"), 60);
  // And it can be started again as one countdown.
  Manager().StartTimeWithCoroutine("Reward");
  // Six frames come off once. If the old routine had survived, two would be counting and twice as
  // much would be gone.
  Frames(6);
  EXPECT_NEAR(Remaining("Reward"), 60 - 6 * test::kFrame, 0.03f);
}

TEST_F(TimerTest, EachWayIsRefusedWhileTheOtherRuns) {
  Manager().AddTime("Both", 1, host);
  Manager().StartTime("Both");
  {
    LogCapture log;
    Manager().StartTimeWithCoroutine("Both");
    // The text is matched as it stands, so rewording the message in the manager means changing it
    // here too.
    EXPECT_TRUE(log.Contains("Time Sedang berjalan, tidak bisa menjalankan Time Coroutine", LogLevel::Info));
    EXPECT_FALSE(Manager().Find("Both")->runCoroutine);
    EXPECT_EQ(Stored("BothrunTime"), "False");
  }
  // 61 s is past the 60 s length. The check has to run, because it clears the cooldown's switch,
  // and only then will the countdown start.
  clock.Advance(61);
  EXPECT_FALSE(Manager().CheckTime("Both"));
  Manager().StartTimeWithCoroutine("Both");
  ASSERT_TRUE(Manager().Find("Both")->runCoroutine);
  // Both ways keep their instant under the same key. A refused StartTime that still wrote it would
  // shift the running countdown's time away.
  const std::string instant = Stored("BothTimeloop");
  {
    LogCapture log;
    Manager().StartTime("Both");
    EXPECT_TRUE(log.Contains("Time Coroutine Sedang berjalan, tidak bisa menjalankan Time", LogLevel::Info));
    EXPECT_EQ(Stored("BothstartTime"), "False");
    EXPECT_EQ(Stored("BothTimeloop"), instant);
  }
}

struct UnknownCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything and receive the
  // manager as an argument.
  void (*call)(TimeManager&);
  const char* line;
};

void PrintTo(const UnknownCase& c, std::ostream* os) { *os << c.name; }

class UnknownName : public TimerTest, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownName, ChangesNothingAndSaysSo) {
  LogCapture log;
  GetParam().call(Manager());
  EXPECT_TRUE(log.Contains(GetParam().line, LogLevel::Info)) << GetParam().line;
  // An unknown name must not be added as a side effect. The key checks below cover the same for
  // the store, using HasKey because a read with a default would hide a new key.
  EXPECT_TRUE(Manager().TimeWait.empty());
  EXPECT_FALSE(Prefs::HasKey("Ghost"));
  EXPECT_FALSE(Prefs::HasKey("GhostTimeloop"));
  EXPECT_FALSE(Prefs::HasKey("GhostrunTime"));
  EXPECT_FALSE(Prefs::HasKey("GhoststartTime"));
}

// The two check calls assert their false result inside the lambda, since the pointer type returns
// nothing. Messages differ in prefix from method to method, so each case carries its own line.
INSTANTIATE_TEST_SUITE_P(
    Timers, UnknownName,
    ::testing::Values(
        UnknownCase{"StartTime", [](TimeManager& m) { m.StartTime("Ghost"); }, "(StartTime)Nama tidak ada : Ghost"},
        UnknownCase{"LoadTime", [](TimeManager& m) { m.LoadTime("Ghost"); }, "(LoadTime)Nama tidak ada : Ghost"},
        UnknownCase{"StartTimeWithCoroutine", [](TimeManager& m) { m.StartTimeWithCoroutine("Ghost"); },
                    "Nama tidak ada : Ghost"},
        UnknownCase{"LoadTimeCoroutine", [](TimeManager& m) { m.LoadTimeCoroutine("Ghost"); },
                    "(LoadTimeCoroutine)Nama tidak ada : Ghost"},
        UnknownCase{"SaveTimeCoroutine", [](TimeManager& m) { m.SaveTimeCoroutine("Ghost"); },
                    "(SaveTimeCoroutine)Nama tidak ada : Ghost"},
        UnknownCase{"CheckTime", [](TimeManager& m) { EXPECT_FALSE(m.CheckTime("Ghost")); },
                    "Ghost This Name Not Found!"},
        UnknownCase{"CheckTimeCoroutine", [](TimeManager& m) { EXPECT_FALSE(m.CheckTimeCoroutine("Ghost")); },
                    "Ghost This Name Not Found!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, TheFirstManagerLivesAcrossScenesAndCopiesRemoveThemselves) {
  TimeManager* first = &Manager();
  Manager().AddTime("Reward", 1, host);
  Manager().StartTimeWithCoroutine("Reward");
  // The second scene brings its own manager, as happens when a scene that contains one is loaded
  // while the first still lives.
  engine::SceneManager::Register(1, "Other",
                                 [] { engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>(); });
  engine::SceneManager::LoadScene(1);
  // Gives the scene change and the copy's removal time to take effect before the managers are
  // looked up.
  Frames(2);
  EXPECT_EQ(TimeManager::instance.get(), first);
  EXPECT_EQ(engine::FindObjectOfType<TimeManager>(), first);
  // The host of the saver was left with its scene: its instant was stored then.
  EXPECT_NE(Stored("RewardTimeloop"), "<none>");
  const float before = Remaining("Reward");
  Frames(30);
  // Half a minute's worth is not needed: 30 frames are about half a second, and a fall of more
  // than 0.4 shows that the routine runs on with the surviving manager.
  EXPECT_LT(Remaining("Reward"), before - 0.4f);
}

}  // namespace
