// Routines: when they resume, what stops them, and how they behave at timeScale 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"

using namespace engine;

namespace {

// Covers when routines resume and what ends them. Runner offers coroutines that log around their
// waits; the fixture makes a new Runner for each test, which starts routines on it, lets time pass
// and checks log or fixedResumes. Runner's own Seconds and Frames are coroutines, while the
// unqualified calls in the tests advance the engine. StartRoutine itself runs a routine up to its
// first wait, so the entries before that wait exist before any frame has passed.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  int fixedResumes = 0;

  Routine Seconds(float s) {
    log.push_back("begin");
    co_await WaitForSeconds{s};
    log.push_back("after " + std::to_string(s));
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      log.push_back("frame");
    }
  }
  Routine Fixed(int n) {
    for (int i = 0; i < n; ++i) {
      co_await WaitForFixedUpdate{};
      ++fixedResumes;
    }
  }
  Routine Child() {
    log.push_back("child begin");
    co_await WaitForSeconds{0.1f};
    log.push_back("child end");
  }
  Routine Parent() {
    log.push_back("parent begin");
    co_await Child();
    log.push_back("parent end");
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
  }
  Routine StopsItself() {
    co_await NextFrame{};
    // The routine is running while it is stopped, so it carries on to its next co_await; it is not
    // resumed from there, and "never" is not logged.
    StopAllRoutines();
    log.push_back("still running until it suspends");
    co_await NextFrame{};
    log.push_back("never");
  }
  void Ping() { log.push_back("ping"); }
};

class Routines : public test::Headless {
 protected:
  Runner* runner = nullptr;
  void SetUp() override {
    Headless::SetUp();
    StartScene([this] { runner = GameObject::Create("R")->AddComponent<Runner>(); });
  }
};

TEST_F(Routines, StartRunsAtOnceUpToTheFirstWait) {
  runner->StartRoutine(runner->Seconds(0.5f));
  EXPECT_EQ(runner->log, (std::vector<std::string>{"begin"}));
}

TEST_F(Routines, WaitForSecondsCountsGameTime) {
  runner->StartRoutine(runner->Seconds(0.5f));
  // 0.45 s falls short of the 0.5 s wait, so only "begin" is there; the next 0.1 s brings the
  // total to 0.55 s and passes it.
  Seconds(0.45);
  EXPECT_EQ(runner->log.size(), 1u);
  Seconds(0.1);
  EXPECT_EQ(runner->log.back(), "after 0.500000");
}

TEST_F(Routines, TenthOfASecondAtSixtyFramesIsSixFrames) {
  runner->StartRoutine(runner->Seconds(0.1f));
  // Six frames of 1/60 s make up 0.1 s. Their sum and 0.1f are both rounded, and the wait must not
  // slip to a seventh frame because of that.
  Frames(5);
  EXPECT_EQ(runner->log.size(), 1u);
  Frames(1);
  EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(Routines, TimeScaleZeroHoldsTimedAndFixedWaitsButNotFrames) {
  runner->StartRoutine(runner->Seconds(0.1f));
  runner->StartRoutine(runner->Fixed(100));
  runner->StartRoutine(runner->Frames(3));
  // Set after the three starts, so each routine is already in its first wait when game time stops.
  Time::timeScale = 0;
  Frames(60);
  EXPECT_EQ(runner->fixedResumes, 0);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "frame"), 3);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "after 0.100000"), 0);
  Time::timeScale = 1;
  // The 60 frames at scale 0 used up none of the 0.1 s wait, so it ends only within this stretch.
  Seconds(0.2);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "after 0.100000"), 1);
  EXPECT_GT(runner->fixedResumes, 0);
}

TEST_F(Routines, FixedWaitResumesOncePerPhysicsStep) {
  runner->StartRoutine(runner->Fixed(1000));
  Seconds(1.0);
  EXPECT_EQ(runner->fixedResumes, 50) << "0.02 s steps over one second";
  // A frame of 0.1 s runs five steps; a longer one is capped at five, not caught up.
  Frames(1, 0.1);
  EXPECT_EQ(runner->fixedResumes, 55);
  // One second would be 50 steps of 0.02 s, but five is the cap: 55 + 5 = 60.
  Frames(1, 1.0);
  EXPECT_EQ(runner->fixedResumes, 60);
  // Adds one step, not more: the 45 steps the long frame left out are dropped and not carried
  // over.
  Frames(1, 0.02);
  EXPECT_EQ(runner->fixedResumes, 61);
}

TEST_F(Routines, AwaitingAnotherRoutineContinuesWhenItEnds) {
  runner->StartRoutine(runner->Parent());
  // The child begins within the same StartRoutine call, since awaiting it runs it up to its own
  // first wait.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"parent begin", "child begin"}));
  Seconds(0.2);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
}

TEST_F(Routines, StopRoutineStopsOnlyThatOneAndStaleHandlesAreHarmless) {
  auto a = runner->StartRoutine(runner->Seconds(0.1f));
  runner->StartRoutine(runner->Frames(2));
  runner->StopRoutine(a);
  // Stopping the same handle again, or one that was never handed out, must do nothing; the two
  // "frame" entries show that the other routine went on.
  runner->StopRoutine(a);
  runner->StopRoutine(RoutineHandle{987654});
  Seconds(0.5);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"begin", "frame", "frame"}));
}

TEST_F(Routines, StoppingAParentDestroysItsChildToo) {
  auto h = runner->StartRoutine(runner->Parent());
  // The child is inside its 0.1 s wait at this point. Half a second later neither "child end" nor
  // "parent end" may have been logged.
  runner->StopRoutine(h);
  Seconds(0.5);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"parent begin", "child begin"}));
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutinesForGood) {
  runner->StartRoutine(runner->Frames(10));
  Frames(2);
  runner->gameObject().SetActive(false);
  // No frame passes between off and on, so it is the deactivation itself that ends the routine: 2
  // of its 10 frames are logged.
  runner->gameObject().SetActive(true);
  Frames(10);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "frame"), 2);
}

TEST_F(Routines, DestroyingTheOwnerNeverResumesTheRoutine) {
  // Lives outside Owner so that it can still be read after the component has been freed.
  bool* flag = new bool(false);
  struct Owner : Component {
    bool* flag;
    Routine Later() {
      co_await WaitForSeconds{0.1f};
      *flag = true;
    }
  };
  auto* o = GameObject::Create("O")->AddComponent<Owner>();
  o->flag = flag;
  o->StartRoutine(o->Later());
  Destroy(&o->gameObject());
  Seconds(0.5);
  EXPECT_FALSE(*flag);
  delete flag;
}

TEST_F(Routines, StartOnAnInactiveObjectIsRefused) {
  LogCapture log;
  runner->gameObject().SetActive(false);
  EXPECT_FALSE(runner->StartRoutine(runner->Frames(1)));
  EXPECT_TRUE(log.ContainsText("inactive"));
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
  LogCapture log;
  runner->StartRoutine(runner->Throws());
  Frames(3);
  EXPECT_TRUE(log.ContainsText("routine failed"));
}

TEST_F(Routines, ARoutineThatStopsItselfRunsToItsNextWaitAndNoFurther) {
  runner->StartRoutine(runner->StopsItself());
  Frames(5);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"still running until it suspends"}));
}

TEST_F(Routines, InvokeCallsOnceAfterTheDelay) {
  runner->Invoke(&Runner::Ping, 0.25f);
  // 0.2 s is before the 0.25 s delay and 0.3 s is past it. The extra second at the end shows that
  // the call does not repeat.
  Seconds(0.2);
  EXPECT_TRUE(runner->log.empty());
  Seconds(0.1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"ping"}));
  Seconds(1);
  EXPECT_EQ(runner->log.size(), 1u);
}

}  // namespace
