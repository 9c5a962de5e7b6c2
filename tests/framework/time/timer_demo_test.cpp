// The two timer demos of the diagnostics screen.
#include <gtest/gtest.h>

#include <string>

#include "framework/time/test_time.h"
#include "framework/time/time_manager.h"
#include "platform/ui/text.h"
#include "tests/support/fake_clock.h"
#include "tests/support/headless.h"

using CorvaneGames::TimeManager::TestTime;
using CorvaneGames::TimeManager::TestTimeTwo;
using CorvaneGames::TimeManager::TimeManager;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class TimerDemoTest : public test::Headless {
 protected:
  // Works for both demo types because they share the fields set here. They are filled in while the
  // scene is being built, before the demo registers its timer, so it registers with this name and
  // 2 minutes.
  template <class Demo>
  Demo* Build(const std::string& name) {
    Demo* demo = nullptr;
    StartScene([&] {
      // Made ahead of the demo, which reaches the manager through its static instance.
      engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
      auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
      demo = engine::GameObject::Create("Demo")->AddComponent<Demo>();
      demo->nameTime = name;
      demo->waktu = 2;
      demo->test = label;
    });
    return demo;
  }
  test::FakeClock clock;
};

TEST_F(TimerDemoTest, AtStartTheLabelShowsTheFullLengthAndTheEndIsLogged) {
  // Opened before the scene is built, because the end is logged while the demo registers its idle
  // timer.
  LogCapture log;
  auto* demo = Build<TestTime>("Demo Timer");
  Frames(1);
  // 2 minutes shown as whole seconds, without decimals.
  EXPECT_EQ(demo->test->text(), "120");
  EXPECT_TRUE(log.Contains("Waktu Berakhir : Demo Timer", LogLevel::Info));
}

TEST_F(TimerDemoTest, TheLabelFollowsItsOwnCountdownOnly) {
  auto* demo = Build<TestTimeTwo>("Mine");
  Frames(1);
  TimeManager::instance->AddTime("Other", 1, &demo->gameObject());
  EXPECT_EQ(demo->test->text(), "120");  // the other timer's end went by
  demo->StartTime();
  Frames(1);
  const std::string first = demo->test->text();
  EXPECT_NE(first, "120");
  Frames(3);
  EXPECT_NE(demo->test->text(), first);
  const std::string mine = demo->test->text();
  // Raised by hand, so the name is the one thing that can keep these reports off the label. A demo
  // that let either through would replace the text with its 5 s.
  TimeManager::instance->OnCallbackCoroutine.Raise(5, true, "Other");
  TimeManager::instance->OnCallbackCoroutine.Raise(5, false, "mine");  // names compare exactly
  EXPECT_EQ(demo->test->text(), mine);
}

TEST_F(TimerDemoTest, TheCooldownButtonIsRefusedWhileTheCountdownRuns) {
  auto* demo = Build<TestTime>("Both");
  Frames(1);
  demo->StartCountdown();
  // Starts after the countdown does, so the refusal found here belongs to the cooldown button.
  LogCapture log;
  demo->StartTime();
  EXPECT_TRUE(log.Contains("Time Coroutine Sedang berjalan, tidak bisa menjalankan Time", LogLevel::Info));
  // The refused start left no cooldown behind for the check to find.
  EXPECT_FALSE(TimeManager::instance->CheckTime("Both"));
}

TEST_F(TimerDemoTest, ADisabledDemoStopsListening) {
  auto* demo = Build<TestTime>("Gone");
  Frames(1);
  // A marker that no timer report would write, so any report reaching the label shows.
  demo->test->SetText("untouched");
  demo->gameObject().SetActive(false);
  // Asks the manager to load the demo's timer after the object is switched off; a demo still
  // subscribed would overwrite the marker.
  TimeManager::instance->LoadTimeCoroutine("Gone");
  EXPECT_EQ(demo->test->text(), "untouched");
}

}  // namespace
