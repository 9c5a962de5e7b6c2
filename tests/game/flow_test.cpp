// The road of a level through the menu, the loading overlay and the results
// panel, and the pause menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "game/audio/audio_manager.h"
#include "game/audio/music_sound.h"
#include "game/driving/box_value.h"
#include "game/driving/cars.h"
#include "game/driving/gas_brake.h"
#include "game/driving/health_bar.h"
#include "game/driving/score.h"
#include "game/level/finish.h"
#include "game/level/panel_finish.h"
#include "game/level/start_games.h"
#include "game/menu/score_menu.h"
#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "tests/game/game_fixture.h"

using engine::GameObject;
using engine::Prefs;
using engine::SceneManager;

namespace {

class Flow : public test::GameRun {
 protected:
  // Build index 0 is the menu and level n is scene n, which lets the tests compare level numbers
  // with scene numbers directly.
  static int Scene() { return SceneManager::GetActiveScene().buildIndex; }
  // What the menu publishes at its start, for tests that enter a level directly.
  static void PublishThresholds(int total, int threshold) {
    Prefs::SetInt("Total Level", total);
    // The keys count from zero: a total of 18 writes "Star Velue0" to "Star Velue17". A total of 0
    // writes none.
    for (int i = 0; i < total; ++i) Prefs::SetInt("Star Velue" + std::to_string(i), threshold);
  }
  // Ends the running level as the finish line would, with `boxes` on the bed.
  static void FinishWith(int boxes) {
    // The flag and the number of crates are set before the panel starts, so they are in place
    // whenever it works out the stars.
    Finish::finish = true;
    BoxValue::box = boxes;
    PanelFinish::StartFinishPanel();
  }
  // Waits for the results panel's next button and presses it.
  bool PressNext() {
    // The button can be found only once the panel shows it. If that takes more than 5 seconds the
    // result is false, and the caller's ASSERT_TRUE ends the test.
    if (!Until([] { return GameObject::Find("Next") != nullptr; }, 5)) return false;
    return Click("Next");
  }
  // Waits until the scene changes away from `from`.
  bool LeaveScene(int from, double maxSeconds = 14) {
    // The default of 14 seconds leaves room for the loading overlay, which takes about 10.5.
    return Until([from] { return Scene() != from; }, maxSeconds);
  }
};

// Walks through the menu, the overlay, level 1, the results and the overlay again, and checks the
// store on the way. The store starts empty, so the scene and the totals found here come from this
// run alone.
TEST_F(Flow, TheWholeRoadOfOneLevelFromAFreshStore) {
  StartGame(0);
  Frames(2);
  ASSERT_EQ(Scene(), 0);
  ASSERT_TRUE(Click("Play"));
  EXPECT_TRUE(StartGames::Onloded);
  EXPECT_NE(GameObject::Find("Loading"), nullptr);
  // Together with the next wait this brackets the overlay's length: the scene must still be the
  // menu after 10.2 seconds and must have changed within one more.
  Seconds(10.2);
  EXPECT_EQ(Scene(), 0) << "the overlay runs about 10.5 s of game time";
  ASSERT_TRUE(LeaveScene(0, 1.0));
  EXPECT_EQ(Scene(), 1) << "a fresh installation continues at level 1";
  EXPECT_FALSE(StartGames::Onloded);

  Frames(2);
  // Set once the level is running, because a level begins its own count at zero and would wipe
  // earlier values.
  Score::Coins = 321;
  Score::BerlianScore = 4;
  FinishWith(3);
  ASSERT_TRUE(PressNext());
  // Read before the scene changes: stars, coins and diamonds are stored by the press on the
  // button, not when the overlay ends.
  EXPECT_EQ(Prefs::GetInt("Level1", 0), 3);
  EXPECT_EQ(Prefs::GetInt("COINS", 0), 321);
  EXPECT_EQ(Prefs::GetInt("BERLIAN", 0), 4);
  EXPECT_EQ(ScoreMenu::coin, 321);
  ASSERT_TRUE(LeaveScene(1));
  EXPECT_EQ(Scene(), 2) << "3 stars reach level 2's threshold, so the road goes on";
  // "Star Game" holds the last level that was moved on from, so it becomes 1 as the game enters
  // level 2.
  EXPECT_EQ(Prefs::GetInt("Star Game", 0), 1);
}

// A stored 4 means that level 4 is done, so play enters scene 5.
TEST_F(Flow, PlayContinuesAfterTheLastLevelMovedOnFrom) {
  Prefs::SetInt("Star Game", 4);
  StartGame(0);
  Frames(2);
  ASSERT_TRUE(Click("Play"));
  ASSERT_TRUE(LeaveScene(0));
  EXPECT_EQ(Scene(), 5);
}

// The stored value is the largest 32-bit int, and adding one to find the next level would
// overflow. The game must fall back to level 1 and name the key in the log. The capture starts
// before the game so that it misses no message.
TEST_F(Flow, ADamagedStarGameStartsLevelOneInsteadOfNowhere) {
  engine::LogCapture log;
  Prefs::SetInt("Star Game", 2147483647);
  StartGame(0);
  Frames(2);
  ASSERT_TRUE(Click("Play"));
  ASSERT_TRUE(LeaveScene(0));
  EXPECT_EQ(Scene(), 1);
  EXPECT_TRUE(log.ContainsText("Star Game"));
}

TEST_F(Flow, TheOverlayMutesTheMusicUntilTheNextScenesMusicStarts) {
  StartGame(0);
  Frames(2);
  ASSERT_TRUE(MusicSound::Audio);
  EXPECT_FALSE(MusicSound::Audio->mute());
  ASSERT_TRUE(Click("Play"));
  Frames(2);
  EXPECT_TRUE(MusicSound::Audio->mute());
  ASSERT_TRUE(LeaveScene(0));
  Frames(2);
  EXPECT_FALSE(MusicSound::Audio->mute()) << "the next scene's music starts with the stored setting";
}

// One run of a level: level is the scene entered, starGame the last level moved on from before it,
// and total and threshold are what the menu would have published.
struct NextCase {
  const char* name;
  int level;
  int starGame;
  int total;
  int threshold;
  bool finished;
  // Crates on the bed at the finish; not used when finished is false.
  int boxes;
  int expectedScene;  // -1: the following level
  int expectedStarGame;
  int expectedStars;
};

void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class NextLevel : public Flow, public ::testing::WithParamInterface<NextCase> {};

// The road goes on only if a further level exists, the stars reach the threshold and the level
// lies above "Star Game". Moving on raises "Star Game" to the level just played; a return to the
// menu leaves it as it was.
TEST_P(NextLevel, FollowsTheThreeConditions) {
  const NextCase& c = GetParam();
  Prefs::SetInt("Star Game", c.starGame);
  PublishThresholds(c.total, c.threshold);
  StartGame(c.level);
  Frames(2);
  if (c.finished) {
    FinishWith(c.boxes);
  } else {
    // The engine dies without the finish flag being set, which gives one star whatever the cargo.
    Cars::DeadEngine();
    PanelFinish::StartFinishPanel();
  }
  ASSERT_TRUE(PressNext());
  EXPECT_EQ(PanelFinish::Star, c.expectedStars);
  ASSERT_TRUE(LeaveScene(c.level));
  EXPECT_EQ(Scene(), c.expectedScene < 0 ? c.level + 1 : c.expectedScene);
  EXPECT_EQ(Prefs::GetInt("Star Game", 0), c.expectedStarGame);
}

// In the first case level 3 is below the total of 18, its 3 stars reach the threshold of 2, and it
// lies above a "Star Game" of 2, so scene 4 follows. The cases that lead to the menu each miss a
// condition: 18 of 18 has no level after it, 3 stars miss 50, and 3 is not above a "Star Game" of
// 3. With a total of 0 there is no next level either.
INSTANTIATE_TEST_SUITE_P(
    Flow, NextLevel,
    ::testing::Values(NextCase{"EnoughStarsMovesOn", 3, 2, 18, 2, true, 3, -1, 3, 3},
                      NextCase{"TheLastLevelLeadsToTheMenu", 18, 17, 18, 0, true, 3, 0, 17, 3},
                      NextCase{"TooFewStarsLeadsToTheMenu", 3, 2, 18, 50, true, 3, 0, 2, 3},
                      NextCase{"AReplayAtOrBelowStarGameLeadsToTheMenu", 3, 3, 18, 0, true, 3, 0, 3, 3},
                      NextCase{"AnEngineThatDiedStillMovesOnWithOneStar", 2, 1, 18, 1, false, 3, -1, 2, 1},
                      NextCase{"NoThresholdsPublishedLeadsToTheMenu", 1, 0, 0, 0, true, 3, 0, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// An unfinished run gets one star. A finished one gets three with all crates on board, two with at
// least half and one below that. Half is rounded down: of 5 crates 2 are enough for two stars,
// while 1 is not. A level without crates counts as complete, so 0 of 0 gives three.
TEST(StarRule, StarsFollowTheCargoOnBoard) {
  struct Case {
    bool finished;
    int box, count, stars;
  } cases[] = {{false, 5, 5, 1}, {true, 5, 5, 3}, {true, 4, 5, 2}, {true, 2, 5, 2}, {true, 1, 5, 1},
               {true, 0, 5, 1},  {true, 3, 4, 2}, {true, 2, 4, 2}, {true, 1, 4, 1}, {true, 0, 0, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(PanelFinish::BoxStar(c.finished, c.box, c.count), c.stars)
        << c.finished << " " << c.box << "/" << c.count;
}

// Star holds this run's single star, while the store keeps the 3 from before. The panel's textStar
// reads 3; "Level2" is the only level with stars in this store.
TEST_F(Flow, AWorseReplayKeepsTheBestStarsButShowsThisRunsStars) {
  Prefs::SetInt("Level2", 3);
  PublishThresholds(18, 0);
  StartGame(2);
  Frames(2);
  FinishWith(0);  // 0 of 3 crates is under half: one star
  ASSERT_TRUE(Until([] { return GameObject::Find("Next") != nullptr; }, 5));
  EXPECT_EQ(PanelFinish::Star, 1);
  EXPECT_EQ(Prefs::GetInt("Level2", 0), 3);
  auto* panel = PanelFinish::instance.get();
  EXPECT_EQ(panel->textStar->text(), "3");
}

// The number of levels comes from the store, so it must be bounded before it is used to add up
// stars. Otherwise this value would mean two billion reads. The panel must still open, with a log
// entry that names the key.
TEST_F(Flow, TheStarTotalOfADamagedTotalLevelIsNotABillionReads) {
  engine::LogCapture log;
  Prefs::SetInt("Total Level", 2000000000);
  StartGame(1);
  Frames(2);
  FinishWith(3);
  ASSERT_TRUE(Until([] { return GameObject::Find("Next") != nullptr; }, 5));
  EXPECT_TRUE(log.ContainsText("Total Level"));
}

// Coins reach the store only through the results' next button. The 500 are dropped by the restart
// and the 700 by the exit, so the stored total stays 0. Both ways out must also set the time scale
// back to 1, or the next scene would stand still.
TEST_F(Flow, ThePauseMenuHoldsTheLevelAndRestartOrExitLoseItsCoins) {
  StartGame(1);
  Frames(2);
  Score::Coins = 500;
  ASSERT_TRUE(Click("Pause"));
  EXPECT_EQ(engine::Time::timeScale, 0);
  ASSERT_TRUE(Click("Resume"));
  EXPECT_EQ(engine::Time::timeScale, 1);
  ASSERT_TRUE(Click("Pause"));
  ASSERT_TRUE(Click("Restart"));
  Frames(2);
  EXPECT_EQ(Scene(), 1);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(Score::Coins, 0) << "the restarted level counts from zero";
  Score::Coins = 700;
  ASSERT_TRUE(Click("Pause"));
  ASSERT_TRUE(Click("Exit"));
  Frames(2);
  EXPECT_EQ(Scene(), 0);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(Prefs::GetInt("COINS", 0), 0);
  EXPECT_EQ(ScoreMenu::coin, 0);
}

TEST_F(Flow, EscapeOpensAndClosesThePauseMenu) {
  StartGame(1);
  Frames(2);
  engine::Input::QueueKeyDown(engine::Key::Escape);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale, 0);
  EXPECT_NE(GameObject::Find("Pause Menu"), nullptr);
  // The key is let go in between so that the second key down counts as a new press.
  engine::Input::QueueKeyUp(engine::Key::Escape);
  Frames(1);
  engine::Input::QueueKeyDown(engine::Key::Escape);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(GameObject::Find("Pause Menu"), nullptr);
}

// The time scale is read with no frame in between, so the level must stop within the call itself.
// Regaining focus does not start it again; that takes the resume button.
TEST_F(Flow, LosingFocusMidDriveOpensThePauseMenu) {
  StartGame(1);
  Frames(2);
  engine::Engine::SetApplicationPaused(true);
  EXPECT_EQ(engine::Time::timeScale, 0);
  engine::Engine::SetApplicationPaused(false);
  ASSERT_TRUE(Click("Resume"));
  EXPECT_EQ(engine::Time::timeScale, 1);
}

// Ways a player may ask for the pause menu: none of them may stop a level
// that is no longer being driven.
enum class Ask { Escape, FocusLoss, PauseButton };

struct PauseCase {
  const char* name;
  Ask ask;
  bool overlay;  // after next, while the loading overlay runs; else with the results up
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseRefused : public Flow, public ::testing::WithParamInterface<PauseCase> {};

// Brings the level to its results, or one step further into the overlay, then asks for the pause
// menu in one of three ways. Each time the clock must keep running and no menu may appear.
TEST_P(PauseRefused, OverTheResultsOrTheLoadingOverlay) {
  const PauseCase& c = GetParam();
  PublishThresholds(18, 0);
  StartGame(1);
  Frames(2);
  Score::Coins = 250;
  FinishWith(3);
  ASSERT_TRUE(Until([] { return GameObject::Find("Next") != nullptr; }, 5));
  if (c.overlay) {
    ASSERT_TRUE(Click("Next"));
  }
  Frames(2);
  switch (c.ask) {
    case Ask::Escape:
      engine::Input::QueueKeyDown(engine::Key::Escape);
      Frames(1);
      engine::Input::QueueKeyUp(engine::Key::Escape);
      break;
    case Ask::FocusLoss:
      // The frame runs while the application is still paused, so a menu opened late would be
      // caught too.
      engine::Engine::SetApplicationPaused(true);
      Frames(1);
      engine::Engine::SetApplicationPaused(false);
      break;
    case Ask::PauseButton:
      // Click returns false when no object of that name can be found, which is how the hidden
      // button shows.
      EXPECT_FALSE(Click("Pause")) << "the pause button is hidden once the level is over";
      break;
  }
  Frames(1);
  // The overlay counts game time, so a time scale of 0 here would keep it from ever reaching the
  // next scene.
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(GameObject::Find("Pause Menu"), nullptr);
  if (c.overlay) {
    ASSERT_TRUE(LeaveScene(1)) << "the overlay must still move on";
    EXPECT_EQ(Scene(), 2);
    EXPECT_EQ(Prefs::GetInt("COINS", 0), 250);
  } else {
    EXPECT_NE(GameObject::Find("Next"), nullptr) << "the results stay usable";
  }
}

INSTANTIATE_TEST_SUITE_P(Flow, PauseRefused,
                         ::testing::Values(PauseCase{"EscapeOverResults", Ask::Escape, false},
                                           PauseCase{"FocusLossOverResults", Ask::FocusLoss, false},
                                           PauseCase{"ButtonOverResults", Ask::PauseButton, false},
                                           PauseCase{"EscapeOverOverlay", Ask::Escape, true},
                                           PauseCase{"FocusLossOverOverlay", Ask::FocusLoss, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine's death ends the drive before any results are on screen, so the refusal cannot depend
// on the panel being visible.
TEST_F(Flow, EscapeAfterTheEngineDiedOpensNoPauseMenu) {
  StartGame(1);
  Frames(2);
  Cars::DeadEngine();
  engine::Input::QueueKeyDown(engine::Key::Escape);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(GameObject::Find("Pause Menu"), nullptr);
}

TEST_F(Flow, PressingNextTwicePaysTheLevelOnce) {
  PublishThresholds(18, 0);
  StartGame(1);
  Frames(2);
  Score::Coins = 300;
  Score::BerlianScore = 2;
  FinishWith(3);
  ASSERT_TRUE(PressNext());
  // The button is still there while the overlay runs and takes a second press. A second payment
  // would show as 600 coins and 4 diamonds. The coins are read again after the scene change in
  // case the late press pays then.
  ASSERT_TRUE(Click("Next"));
  EXPECT_EQ(Prefs::GetInt("COINS", 0), 300);
  EXPECT_EQ(Prefs::GetInt("BERLIAN", 0), 2);
  ASSERT_TRUE(LeaveScene(1));
  EXPECT_EQ(Prefs::GetInt("COINS", 0), 300);
}

// A held button is 0.1 larger and returns to its size on release. Press and release together start
// one "Klik"; the count is compared with the one before, since voices may have been started
// earlier.
TEST_F(Flow, AButtonPressAndReleaseLeavesItsScaleAndClicksOnce) {
  StartGame(1);
  Frames(2);
  auto* pause = GameObject::Find("Pause");
  const auto scale = pause->transform().localScale();
  const int before = engine::Mixer::Get().VoicesStarted("Klik");
  Press("Pause", 5);
  Frames(1);
  EXPECT_NEAR(pause->transform().localScale().x, scale.x + 0.1f, 1e-5);
  Release("Pause", 5);
  Frames(1);
  EXPECT_NEAR(pause->transform().localScale().x, scale.x, 1e-5);
  EXPECT_EQ(engine::Mixer::Get().VoicesStarted("Klik") - before, 1);
}

}  // namespace

namespace {

// The mix of the next `seconds`, as the sound device would pull it.
double MixRms(double seconds) {
  auto& mixer = engine::Mixer::Get();
  // The buffer is interleaved stereo, two floats to a frame. At a rate of 48000, for example, 0.2
  // seconds are 9600 frames and 19200 values.
  const int frames = static_cast<int>(seconds * mixer.sampleRate());
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  mixer.Render(out.data(), frames);
  double sum = 0;
  for (float v : out) sum += static_cast<double>(v) * v;
  // The mean is taken over both channels together. A length of zero gives 0 and avoids a division
  // by zero.
  return out.empty() ? 0 : std::sqrt(sum / static_cast<double>(out.size()));
}

class PauseSound : public Flow {
 protected:
  void Drive() {
    Prefs::SetInt("Music Settings", 0);  // the music follows its own setting; listen to the rest
    StartGame(1);
    Frames(2);
    GasBrake::Gas = true;
    Seconds(1);
    // The result is dropped. The call is made to move the mixer half a second on, so that later
    // measurements start after the beginning of the drive.
    MixRms(0.5);
  }
  // Press and release each get their own frame, which leaves the key up and ready for another
  // press.
  static void Escape() {
    engine::Input::QueueKeyDown(engine::Key::Escape);
    Frames(1);
    engine::Input::QueueKeyUp(engine::Key::Escape);
    Frames(1);
  }
};

// The coin sound starts just before the pause, so it is still fresh when the menu opens. Near
// silence in the menu shows that both the looping engine and a single sound are held; lowering the
// engine alone would not pass.
TEST_F(PauseSound, TheEngineAndTheRoadsSoundsHoldWhilePausedAndResumeWithTheLevel) {
  Drive();
  EXPECT_GT(MixRms(0.2), 0.01) << "the engine sounds while driving";
  AudioManager::Playshot("Coin");
  Escape();
  ASSERT_EQ(engine::Time::timeScale, 0);
  EXPECT_LT(MixRms(0.3), 1e-4) << "engine and coin are held in the pause menu";
  ASSERT_TRUE(Click("Resume"));
  Frames(2);
  EXPECT_GT(MixRms(0.2), 0.01) << "the engine is back with the level";
}

TEST_F(PauseSound, AFocusLossHoldsTheSoundToo) {
  Drive();
  engine::Engine::SetApplicationPaused(true);
  Frames(1);
  EXPECT_LT(MixRms(0.3), 1e-4);
  engine::Engine::SetApplicationPaused(false);
  // Sound returns with the level, not with the focus, so the menu has to be left first.
  ASSERT_TRUE(Click("Resume"));
  Frames(2);
  EXPECT_GT(MixRms(0.2), 0.01);
}

TEST_F(PauseSound, ThePauseMenusOwnButtonsStillClick) {
  Drive();
  Escape();
  // Renders 0.3 seconds of the paused mix first, so that the level measured below comes from the
  // click and not from a tail of the drive.
  MixRms(0.3);
  AudioManager::Playshot("Klik");
  Frames(1);
  EXPECT_GT(MixRms(0.1), 1e-3);
}

// The pause menu's window and the results' window are made when they first
// open: each is made once however often it opens, and the pause menu still
// covers the pause button, which a press there no longer reaches.
int ChildrenNamed(const engine::Transform& parent, std::string_view name) {
  // Counts direct children only, by exact name.
  int n = 0;
  for (const engine::Transform* child : parent.children())
    if (child->gameObject().name() == name) ++n;
  return n;
}

// Opens the menu once by button and once by key, then presses where the pause button lies
// underneath.
TEST_F(Flow, ThePauseMenuIsMadeOnceAndCoversThePauseButton) {
  StartGame(1);
  Frames(2);
  auto* canvas = GameObject::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  auto* pause = GameObject::Find("Pause");
  ASSERT_NE(pause, nullptr);
  const auto scale = pause->transform().localScale();
  ASSERT_TRUE(Click("Pause"));
  ASSERT_TRUE(Click("Resume"));
  engine::Input::QueueKeyDown(engine::Key::Escape);
  Frames(1);
  engine::Input::QueueKeyUp(engine::Key::Escape);
  Frames(1);
  ASSERT_NE(GameObject::Find("Pause Menu"), nullptr);
  // Find does not return a closed window even though it is kept for the next opening. Counting the
  // canvas's children therefore also reveals a second copy that is hidden.
  EXPECT_EQ(ChildrenNamed(canvas->transform(), "Pause Menu"), 1);
  Press("Pause", 5);
  Frames(1);
  // A press that reached the button would make it 0.1 larger, so an unchanged size shows that the
  // cover took it.
  EXPECT_NEAR(pause->transform().localScale().x, scale.x, 1e-5) << "the cover takes a press on the pause button";
  Release("Pause", 5);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale, 0);
}

// The finish opens the results first and the engine dies afterwards. The second call must neither
// build the window again nor replace the 3 stars by the single star of a dead engine.
TEST_F(Flow, TheResultsOpenedByTheFinishAndThenTheEngineAreOnePanel) {
  StartGame(1);
  Frames(2);
  FinishWith(3);
  HealthBar::OnEngineDead();
  ASSERT_TRUE(Until([] { return GameObject::Find("Next") != nullptr; }, 5));
  auto* panel = PanelFinish::instance.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(ChildrenNamed(panel->transform(), "Dim"), 1);
  EXPECT_EQ(PanelFinish::Star, 3);
}

}  // namespace
