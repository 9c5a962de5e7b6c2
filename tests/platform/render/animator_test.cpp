// The animator as the results panel uses it: a bool starts a clip that shows
// the panel and calls the score and star operations at fixed times.
#include "platform/render/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/sprite_renderer.h"
#include "tests/support/headless.h"

namespace engine {
namespace {

// Stands in for the results panel: the clip calls these members.
class Panel : public Component {
 public:
  // Entry i here and entry i of scaleSeen describe the same call.
  std::vector<std::string> calls;
  std::vector<float> scaleSeen;  // the panel's scale when each call ran
  GameObject* window = nullptr;

  // A scale of -1 marks a call made without a window, which keeps Record usable once a test has
  // destroyed the window and cleared the pointer.
  void Record(const char* what) {
    calls.emplace_back(what);
    scaleSeen.push_back(window ? window->transform().localScale().x : -1);
  }
  void ScorePanel() { Record("ScorePanel"); }
  void Star1() { Record("Star1"); }
  void Star2() { Record("Star2"); }
  void Star3() { Record("Star3"); }
};

// One full run of PanelClip in time order. Comparing whole lists catches a missing, repeated or
// misplaced call.
const std::vector<std::string> kAllCalls{"ScorePanel", "Star1", "Star2", "Star3"};

// The pointers stay null until Build runs, so each test calls it first.
class AnimatorTest : public test::Headless {
 protected:
  Animator* anim = nullptr;
  Panel* panel = nullptr;
  GameObject* window = nullptr;  // the panel's picture, hidden until the clip shows it

  // Window shown at 0.1 s, scaled 0 -> 1 over [0.1, 0.6], calls at 0.8 .. 2.0.
  std::shared_ptr<AnimationClip> PanelClip() {
    // Window and panel are read while the clip is put together, so both must be set before this is
    // called.
    auto clip = AnimationClip::Create();
    clip->SetActiveAt(0.1f, window, true)
        .LocalScale(window, 0.1f, 0.5f, {0, 0, 1}, {1, 1, 1}, Ease::OutBack)
        .CallAt(0.8f, panel, &Panel::ScorePanel)
        .CallAt(1.2f, panel, &Panel::Star1)
        .CallAt(1.6f, panel, &Panel::Star2)
        .CallAt(2.0f, panel, &Panel::Star3);
    return clip;
  }

  // The animator sits on the root rather than on the window, because an animator on an inactive
  // object holds its clip and could never show the window it was hidden with. The window starts
  // inactive at scale 0, the state the clip's first steps expect.
  void Build() {
    StartScene([this] {
      auto* root = GameObject::Create("PanelFinish");
      panel = root->AddComponent<Panel>();
      anim = root->AddComponent<Animator>();
      window = GameObject::Create("Window", &root->transform());
      window->transform().SetLocalScale({0, 0, 1});
      window->SetActive(false);
      panel->window = window;
      anim->BindBool("Finish", PanelClip());
    });
    Frames(1);  // Starts run
  }
};

// AnimatorTest already brings the GoogleTest base class, so only the parameter interface is added;
// the parameter is the frame length in seconds.
class AnimatorFrameSizes : public AnimatorTest, public ::testing::WithParamInterface<double> {
 protected:
  // At least `seconds` in frames of `dt` (one frame when dt alone is longer).
  static void RunFor(double seconds, double dt) { Frames(std::max(1, static_cast<int>(std::ceil(seconds / dt))), dt); }
};

TEST_P(AnimatorFrameSizes, CallsFireInOrderExactlyOnceAndTheTweenEndsOnItsFinalValue) {
  Build();
  anim->SetBool("Finish", true);
  RunFor(2.5, GetParam());
  EXPECT_EQ(panel->calls, kAllCalls);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_EQ(window->transform().localScale(), (Vector3{1, 1, 1}));
  EXPECT_FALSE(anim->isPlaying());
  // Every call ran after the pop-in had finished, whatever the frame size.
  for (float s : panel->scaleSeen) EXPECT_FLOAT_EQ(s, 1.0f);
  // The bool is still true here, yet a finished clip must not start over.
  RunFor(3, GetParam());
  EXPECT_EQ(panel->calls, kAllCalls);
}

// 60 fps, a frame that straddles several calls, and one frame over the whole clip.
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorFrameSizes, ::testing::Values(1.0 / 60.0, 0.45, 10.0));

// One 5 s frame covers the whole 1 s clip. The call at 0.25 s must see x = 0.25, so the tween has
// to be brought to each call's time before the call is made, and only then to its end at x = 1.
TEST_F(AnimatorTest, ACallSeesTheTweenAtItsOwnMomentEvenInsideOneLongFrame) {
  Build();
  auto clip = AnimationClip::Create();
  clip->LocalScale(window, 0, 1, {0, 0, 1}, {1, 1, 1}).CallAt(0.25f, panel, &Panel::Star1);
  anim->BindBool("Peek", clip);
  anim->SetBool("Peek", true);
  Frames(1, 5.0);
  ASSERT_EQ(panel->scaleSeen.size(), 1u);
  EXPECT_NEAR(panel->scaleSeen[0], 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(window->transform().localScale().x, 1.0f);
}

TEST_F(AnimatorTest, NothingPlaysWhileTheBoolIsFalse) {
  Build();
  Seconds(3);
  EXPECT_TRUE(panel->calls.empty());
  EXPECT_FALSE(window->activeSelf());
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimatorTest, APausedGameHoldsTheClipAndItsStart) {
  Build();
  Time::timeScale = 0;
  anim->SetBool("Finish", true);
  Seconds(3);
  EXPECT_TRUE(panel->calls.empty());
  EXPECT_FALSE(window->activeSelf());
  EXPECT_EQ(anim->ClipTime("Finish"), 0.0f);

  // The clip resumes from 0: after 1.0 s it has passed only the call at 0.8. The second pause adds
  // nothing, and 1.5 s more brings it to 2.5, past the last call at 2.0.
  Time::timeScale = 1;
  Seconds(1.0);
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"ScorePanel"}));
  Time::timeScale = 0;
  Seconds(5);
  EXPECT_EQ(panel->calls.size(), 1u);
  Time::timeScale = 1;
  Seconds(1.5);
  EXPECT_EQ(panel->calls, kAllCalls);
}

TEST_F(AnimatorTest, UnscaledModePlaysThroughAPause) {
  Build();
  anim->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  Time::timeScale = 0;
  anim->SetBool("Finish", true);
  Seconds(2.5);
  EXPECT_EQ(panel->calls, kAllCalls);
}

TEST_F(AnimatorTest, FalseStopsTheClipAndTrueAgainRestartsItFromTheStart) {
  Build();
  anim->SetBool("Finish", true);
  Seconds(1.3);
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"ScorePanel", "Star1"}));

  // Setting what it already is changes nothing.
  anim->SetBool("Finish", true);
  // Clip time goes from 1.3 to 1.7 and passes Star2 at 1.6. Had the repeated true restarted the
  // clip, it would be at 0.4 with no new call.
  Seconds(0.4);
  EXPECT_EQ(panel->calls.size(), 3u);

  anim->SetBool("Finish", false);
  EXPECT_FALSE(anim->GetBool("Finish"));
  Seconds(2);
  EXPECT_EQ(panel->calls.size(), 3u) << "a stopped clip fires nothing more";

  anim->SetBool("Finish", true);
  Seconds(2.5);
  EXPECT_EQ(panel->calls,
            (std::vector<std::string>{"ScorePanel", "Star1", "Star2", "ScorePanel", "Star1", "Star2", "Star3"}));
}

// No frame runs between the two sets, so comparing the bool only once per frame would miss the
// change. A restarted clip reaches 0.9 and calls ScorePanel again; one that carried on would reach
// 2.2 and call Star2 and Star3.
TEST_F(AnimatorTest, FalseThenTrueWithinOneFrameStillRestarts) {
  Build();
  anim->SetBool("Finish", true);
  Seconds(1.3);
  anim->SetBool("Finish", false);
  anim->SetBool("Finish", true);
  Seconds(0.9);
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"ScorePanel", "Star1", "ScorePanel"}));
}

TEST_F(AnimatorTest, TheFalseClipPlaysWhenTheBoolTurnsFalse) {
  Build();
  auto hide = AnimationClip::Create();
  hide->SetActiveAt(0.2f, window, false);
  auto show = AnimationClip::Create();
  show->SetActiveAt(0, window, true);
  anim->BindBool("Open", show, hide);
  anim->SetBool("Open", true);
  Frames(1);
  EXPECT_TRUE(window->activeSelf());
  anim->SetBool("Open", false);
  Seconds(0.1);
  EXPECT_TRUE(window->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(window->activeSelf());
}

// The clip holds at 1.3 while inactive. The next 0.4 s takes it to 1.7, which adds just Star2;
// counting the inactive 3 s would add Star3 too, and a restart would add nothing.
TEST_F(AnimatorTest, AnInactiveAnimatorHoldsAndResumesWithoutFiringTwice) {
  Build();
  anim->SetBool("Finish", true);
  Seconds(1.3);
  ASSERT_EQ(panel->calls.size(), 2u);
  anim->gameObject().SetActive(false);
  Seconds(3);
  EXPECT_EQ(panel->calls.size(), 2u);
  anim->gameObject().SetActive(true);
  Seconds(0.4);
  EXPECT_EQ(panel->calls.size(), 3u);
  Seconds(1);
  EXPECT_EQ(panel->calls, kAllCalls);
}

TEST_F(AnimatorTest, ABoolSetWhileInactiveStartsOnActivation) {
  Build();
  anim->gameObject().SetActive(false);
  anim->SetBool("Finish", true);
  Seconds(3);
  EXPECT_TRUE(panel->calls.empty());
  anim->gameObject().SetActive(true);
  Seconds(2.5);
  EXPECT_EQ(panel->calls, kAllCalls);
}

TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
  Build();
  LogCapture log;
  anim->SetBool("Finsh", true);
  anim->AddFloat("speed", 2);
  anim->SetBool("speed", true);
  // Counted before the unknown name is read below, so the two lines come from the two failed sets:
  // a misspelled name, and a bool written to a float parameter.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_FALSE(anim->GetBool("Finsh"));
  EXPECT_EQ(anim->GetFloat("speed"), 2.0f);
  Seconds(3);
  EXPECT_TRUE(panel->calls.empty());
}

// The second press comes at 0.2 and sets the clip back to 0, so at 0.4 it stands at 0.2 with no
// call yet. At 0.6 it stands at 0.4 and has passed its call at 0.3. The last second shows that a
// used trigger does not fire again.
TEST_F(AnimatorTest, ATriggerRestartsItsClipEveryTimeAndIsConsumed) {
  Build();
  auto bounce = AnimationClip::Create();
  bounce->CallAt(0.3f, panel, &Panel::Star1);
  anim->BindTrigger("Press", bounce);
  anim->SetTrigger("Press");
  Seconds(0.2);
  anim->SetTrigger("Press");  // restarts before the call was due
  Seconds(0.2);
  EXPECT_TRUE(panel->calls.empty());
  Seconds(0.2);
  EXPECT_EQ(panel->calls.size(), 1u);
  Seconds(1);
  EXPECT_EQ(panel->calls.size(), 1u);
}

TEST_F(AnimatorTest, ALoopingClipFiresOncePerCycleEvenInOneLongFrame) {
  Build();
  auto blink = AnimationClip::Create();
  // The length is set because the cycle must run on to 1 s, well past its only call.
  blink->CallAt(0.25f, panel, &Panel::Star1).SetLength(1).SetLoop(true);
  anim->Play(blink);
  Frames(1, 3.5);
  EXPECT_EQ(panel->calls.size(), 4u);  // at 0.25, 1.25, 2.25 and 3.25 s
}

// Halfway through the first tween x is 1.2 * 0.5 = 0.6; the second tween, applied too early, would
// put it at its starting 1.2.
TEST_F(AnimatorTest, SequentialTweensOfOneValueEndOnTheLastOne) {
  Build();
  auto pop = AnimationClip::Create();
  pop->LocalScale(window, 0, 0.3f, {0, 0, 1}, {1.2f, 1.2f, 1})
      .LocalScale(window, 0.3f, 0.2f, {1.2f, 1.2f, 1}, {1, 1, 1});
  anim->Play(pop);
  Seconds(0.15);
  EXPECT_NEAR(window->transform().localScale().x, 0.6f, 0.05f) << "the later tween must not apply before its start";
  Seconds(1);
  EXPECT_EQ(window->transform().localScale(), (Vector3{1, 1, 1}));

  anim->Play(pop);
  // Both tweens end inside this one frame, so they must be applied in time order to leave 1 and
  // not 1.2.
  Frames(1, 4.0);
  EXPECT_EQ(window->transform().localScale(), (Vector3{1, 1, 1}));
}

TEST_F(AnimatorTest, AlphaTweenFadesAMaterialColourKeepingItsHue) {
  Build();
  auto* rend = window->AddComponent<SpriteRenderer>();
  rend->SetColor({0.2f, 0.4f, 0.6f, 1});
  auto fade = AnimationClip::Create();
  fade->Alpha(rend, 0, 1, 1, 0);
  anim->Play(fade);
  Seconds(0.5);
  EXPECT_NEAR(rend->color().a, 0.5f, 0.02f);
  Seconds(1);
  EXPECT_EQ(rend->color(), (Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(AnimatorTest, AFreedTargetIsSkippedAndLaterCallsStillFire) {
  Build();
  anim->SetBool("Finish", true);
  Seconds(0.3);
  // At 0.3 s the scale tween, which runs from 0.1 to 0.6, is under way, so the clip still refers
  // to the window it loses. The panel's own pointer is cleared because Record reads it.
  Destroy(window);
  panel->window = nullptr;
  Seconds(2.5);
  EXPECT_EQ(panel->calls, kAllCalls);
}

// Both calls fall in the same 1 s frame, so the exception has to be caught around the single call,
// not around the whole frame.
TEST_F(AnimatorTest, AThrowingCallIsLoggedAndTheOthersStillRun) {
  Build();
  auto clip = AnimationClip::Create();
  clip->CallAt(0.1f, [] { throw std::runtime_error("boom"); }).CallAt(0.2f, panel, &Panel::Star1);
  anim->Play(clip);
  LogCapture log;
  Frames(1, 1.0);
  EXPECT_TRUE(log.ContainsText("boom"));
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"Star1"}));
}

TEST_F(AnimatorTest, ACallThatRestartsItsOwnClipEndsThatRun) {
  Build();
  auto clip = AnimationClip::Create();
  Animator* a = anim;
  clip->CallAt(0.1f, panel, &Panel::Star1)
      .CallAt(0.2f,
              [a] {
                a->SetBool("Again", false);
                a->SetBool("Again", true);
              })
      .CallAt(0.3f, panel, &Panel::Star2);
  anim->BindBool("Again", clip);
  anim->SetBool("Again", true);
  // The frame passes Star1 at 0.1 and the restart at 0.2. The 0.05 s left over is not carried into
  // the new run: with it, the next frame would reach 0.2 and restart again. Without the restart,
  // the old run would reach 0.4 and call Star2.
  Frames(1, 0.25);
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"Star1"}));
  Frames(1, 0.15);  // the restarted run: 0 .. 0.15
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"Star1", "Star1"}));
}

}  // namespace
}  // namespace engine
