// A player with a game controller alone, or the keyboard alone: the pause
// menu, the results panel and the menu's dialogs are driven through the real
// scenes with pad and key events, and what the pressed button does is checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/driving/box_value.h"
#include "game/driving/gas_brake.h"
#include "game/driving/score.h"
#include "game/level/finish.h"
#include "game/level/panel_finish.h"
#include "game/menu/pad_navigator.h"
#include "game/menu/star_preview.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/game/game_fixture.h"

using engine::GameObject;
using engine::Key;
using engine::Prefs;
using engine::SceneManager;

namespace {

// The helpers are static and keep nothing between calls. Each looks its object up again, so a
// result is never stale after a scene load has replaced the menu or the level.
class Pad : public test::GameRun {
 protected:
  // Press and release are queued in front of separate frames, so one whole frame runs with the key
  // held. A tap therefore costs two frames.
  static void Tap(Key key) {
    engine::Input::QueueKeyDown(key);
    Frames(1);
    engine::Input::QueueKeyUp(key);
    Frames(1);
  }
  // Two keys take six frames: two for each tap and two to settle. An empty list just waits the two
  // frames, which the table of Back cases relies on.
  static void Taps(const std::vector<Key>& keys) {
    for (Key k : keys) Tap(k);
    Frames(2);  // a press lands in the next frame; a scene load at the end of it
  }
  static PadNavigator* Navigator() { return engine::FindObjectOfType<PadNavigator>(); }
  // An empty string stands both for no navigator in the scene and for a navigator with nothing
  // focused, so a check against "" cannot tell the two apart.
  static std::string Focused() {
    PadNavigator* nav = Navigator();
    engine::Selectable* f = nav ? nav->focused() : nullptr;
    return f ? f->gameObject().name() : "";
  }
  // The focus is drawn by scaling the element up. The 0.01 margin keeps rounding from counting as
  // growth, and the check assumes an element that rests at scale 1.
  static bool ShownFocused() {
    PadNavigator* nav = Navigator();
    return nav && nav->focused() && nav->focused()->transform().localScale().x > 1.01f;
  }
  static int Scene() { return SceneManager::GetActiveScene().buildIndex; }
  // Writes "Star Velue0" to "Star Velue17"; the loop bound has to match the stored total of 18.
  // Call it before StartLevel, so that the values are in place when the level loads.
  static void PublishThresholds() {
    Prefs::SetInt("Total Level", 18);
    for (int i = 0; i < 18; ++i) Prefs::SetInt("Star Velue" + std::to_string(i), 0);
  }
  static void StartLevel() {
    StartGame(1);
    Frames(2);
  }
};

// ---------------------------------------------------------------- pause menu

enum class Opener { Start, Escape, PauseButton };
// Picks the block of checks made after the keys. StillPaused fits only a menu opened with the
// pointer, where the first A is spent on showing the focus.
enum class Outcome { Resumed, StillPaused, Restarted, Menu };

// The opener brings up the menu and is checked first; the keys are tapped only after that.
struct PauseCase {
  const char* name;
  Opener open;
  std::vector<Key> keys;
  Outcome expect;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Failures then print the case name instead of raw bytes.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PausePad : public Pad, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PausePad, MovesAmongTheButtonsAndPressesTheFocusedOne) {
  const PauseCase& c = GetParam();
  StartLevel();
  // A marker for the run. Resuming and restarting both end in scene 1 at time scale 1; coins still
  // at 500 mean the same run, coins at 0 a new one.
  Score::Coins = 500;
  switch (c.open) {
    case Opener::Start:
      Tap(Key::PadStart);
      break;
    case Opener::Escape:
      Tap(Key::Escape);
      break;
    case Opener::PauseButton:
      ASSERT_TRUE(Click("Pause"));
      break;
  }
  // These are assertions, not expectations, because the code below dereferences Resume and makes
  // sense only with the menu up.
  ASSERT_NE(GameObject::Find("Pause Menu"), nullptr);
  ASSERT_EQ(engine::Time::timeScale, 0);
  // The pointer is used again only in the Resumed branch, where the level has not been reloaded.
  // After a restart or a return to the menu it must not be touched.
  GameObject* resume = GameObject::Find("Resume");
  // With the pointer nothing is focused yet, so the scale read here is the resting one. Opened
  // from the keys, Resume is already enlarged, so reading it would record the growth as normal; 1
  // is used instead.
  const float restScale = c.open == Opener::PauseButton ? resume->transform().localScale().x : 1.0f;
  if (c.open == Opener::PauseButton) {
    EXPECT_EQ(Focused(), "") << "a pause asked for with the pointer shows no focus";
  } else {
    EXPECT_EQ(Focused(), "Resume") << "the pause menu opened from the keys starts on resume";
    EXPECT_TRUE(ShownFocused()) << "the focus is drawn larger";
  }
  Taps(c.keys);
  switch (c.expect) {
    case Outcome::Resumed:
      EXPECT_EQ(Scene(), 1);
      EXPECT_EQ(engine::Time::timeScale, 1);
      EXPECT_EQ(GameObject::Find("Pause Menu"), nullptr);
      EXPECT_EQ(Score::Coins, 500) << "the same run goes on";
      EXPECT_NEAR(resume->transform().localScale().x, restScale, 1e-5) << "focus and press leave no growth behind";
      break;
    case Outcome::StillPaused:
      EXPECT_EQ(engine::Time::timeScale, 0);
      EXPECT_NE(GameObject::Find("Pause Menu"), nullptr);
      // With no focus, A reveals Resume without pressing it. That is why ButtonThenA stays paused
      // and ButtonThenAA resumes.
      EXPECT_EQ(Focused(), "Resume") << "the first key shows the focus";
      break;
    case Outcome::Restarted:
      EXPECT_EQ(Scene(), 1);
      EXPECT_EQ(engine::Time::timeScale, 1);
      EXPECT_EQ(Score::Coins, 0) << "the level started again";
      EXPECT_EQ(GameObject::Find("Pause Menu"), nullptr);
      break;
    case Outcome::Menu:
      EXPECT_EQ(Scene(), 0);
      EXPECT_EQ(engine::Time::timeScale, 1);
      break;
  }
}

// The cases fix the order from top to bottom as resume, restart, menu. Four Downs from Resume stop
// on the third button, so A leads to the menu; wrapping round would end on restart. From a pointer
// pause with no focus, a first Down lands on restart, while a first A only shows Resume.
INSTANTIATE_TEST_SUITE_P(
    Pad, PausePad,
    ::testing::Values(
        PauseCase{"StartThenA", Opener::Start, {Key::PadA}, Outcome::Resumed},
        PauseCase{"StartThenB", Opener::Start, {Key::PadB}, Outcome::Resumed},
        PauseCase{"StartTwice", Opener::Start, {Key::PadStart}, Outcome::Resumed},
        PauseCase{"StartDownA", Opener::Start, {Key::PadDown, Key::PadA}, Outcome::Restarted},
        PauseCase{"StartDownDownA", Opener::Start, {Key::PadDown, Key::PadDown, Key::PadA}, Outcome::Menu},
        PauseCase{"DownPastTheLastStaysOnIt",
                  Opener::Start,
                  {Key::PadDown, Key::PadDown, Key::PadDown, Key::PadDown, Key::PadA},
                  Outcome::Menu},
        PauseCase{"UpPastTheFirstStaysOnIt", Opener::Start, {Key::PadUp, Key::PadA}, Outcome::Resumed},
        PauseCase{"NothingBesideResume", Opener::Start, {Key::PadRight, Key::PadA}, Outcome::Resumed},
        PauseCase{"DownUpA", Opener::Start, {Key::PadDown, Key::PadUp, Key::PadA}, Outcome::Resumed},
        PauseCase{"DownThenB", Opener::Start, {Key::PadDown, Key::PadB}, Outcome::Resumed},
        PauseCase{"EscapeThenEnter", Opener::Escape, {Key::Return}, Outcome::Resumed},
        PauseCase{"EscapeDownEnter", Opener::Escape, {Key::Down, Key::Return}, Outcome::Restarted},
        PauseCase{"EscapeDownDownSpace", Opener::Escape, {Key::Down, Key::Down, Key::Space}, Outcome::Menu},
        PauseCase{"ButtonThenA", Opener::PauseButton, {Key::PadA}, Outcome::StillPaused},
        PauseCase{"ButtonThenAA", Opener::PauseButton, {Key::PadA, Key::PadA}, Outcome::Resumed},
        PauseCase{"ButtonThenDownA", Opener::PauseButton, {Key::PadDown, Key::PadA}, Outcome::Restarted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pad, WhileDrivingTheControllersButtonsDriveAndFocusNothing) {
  StartLevel();
  // Start and Escape are left out because they open the pause menu, which would spoil the checks
  // below.
  for (Key k : {Key::PadA, Key::PadB, Key::PadLeft, Key::PadRight, Key::PadUp, Key::PadDown, Key::Return}) Tap(k);
  EXPECT_EQ(Focused(), "") << "neither the pedals nor the pause button take the focus";
  EXPECT_EQ(engine::Time::timeScale, 1) << "nothing was pressed";
  EXPECT_EQ(GameObject::Find("Pause Menu"), nullptr);
  // The key is held across the check instead of tapped, since Tap would already have released it
  // and the gas reads true only while A is down.
  engine::Input::QueueKeyDown(Key::PadA);
  Frames(2);
  EXPECT_TRUE(GasBrake::Gas) << "A is the gas";
  engine::Input::QueueKeyUp(Key::PadA);
  Frames(2);
  EXPECT_FALSE(GasBrake::Gas);
}

// -------------------------------------------------------------- results panel

enum class Driver { Pointer, Pad, Keyboard };

// The same keys give different results depending on the device used before the panel opened: one A
// pays a pad driver, but only shows the focus to a pointer driver.
struct ResultsCase {
  const char* name;
  Driver drove;  // what the player drove the level with
  std::vector<Key> keys;
  bool paid;  // next was pressed
};

void PrintTo(const ResultsCase& c, std::ostream* os) { *os << c.name; }

class ResultsPad : public Pad, public ::testing::WithParamInterface<ResultsCase> {};

TEST_P(ResultsPad, NextIsReachedAndPressed) {
  const ResultsCase& c = GetParam();
  PublishThresholds();
  StartLevel();
  // One key from the device during the level is enough to make the panel open with Next focused.
  // The pointer case sends none and must find no focus.
  if (c.drove == Driver::Pad) Tap(Key::PadRightTrigger);
  if (c.drove == Driver::Keyboard) Tap(Key::Right);
  Score::Coins = 250;
  // The finish is set up by hand, without driving there. The coins, the flag and the box value are
  // all in place before the panel starts.
  Finish::finish = true;
  BoxValue::box = 3;
  PanelFinish::StartFinishPanel();
  // The wait ends as soon as Next can be found. The extra frame after it gives the navigator time
  // to focus the button.
  ASSERT_TRUE(Until([] { return GameObject::Find("Next") != nullptr; }, 5));
  Frames(1);
  if (c.drove == Driver::Pointer) {
    EXPECT_EQ(Focused(), "");
  } else {
    EXPECT_EQ(Focused(), "Next") << "a player on the controller or the keys finds next focused";
    EXPECT_TRUE(ShownFocused());
  }
  Taps(c.keys);
  // The 250 coins reach the store only when Next is pressed, so the stored amount shows whether
  // the press happened. Without one the default of 0 is read.
  EXPECT_EQ(Prefs::GetInt("COINS", 0), c.paid ? 250 : 0);
  EXPECT_EQ(GameObject::Find("Pause Menu"), nullptr) << "no key opens the pause menu over the results";
  if (!c.paid) {
    EXPECT_NE(GameObject::Find("Next"), nullptr) << "the results stay up";
  }
}

// In StickAroundThenA the three moves must leave the focus where A still presses Next. In
// StartPausesNothing the payment after Start proves that Start neither paused nor took the focus
// away.
INSTANTIATE_TEST_SUITE_P(
    Pad, ResultsPad,
    ::testing::Values(ResultsCase{"PadDriverPressesA", Driver::Pad, {Key::PadA}, true},
                      ResultsCase{"KeyboardDriverPressesEnter", Driver::Keyboard, {Key::Return}, true},
                      ResultsCase{
                          "StickAroundThenA", Driver::Pad, {Key::PadUp, Key::PadLeft, Key::PadDown, Key::PadA}, true},
                      ResultsCase{"PointerDriverFirstAShowsTheFocus", Driver::Pointer, {Key::PadA}, false},
                      ResultsCase{"PointerDriverSecondAPresses", Driver::Pointer, {Key::PadA, Key::PadA}, true},
                      ResultsCase{"BHasNoWayBack", Driver::Pad, {Key::PadB}, false},
                      ResultsCase{"StartPausesNothing", Driver::Pad, {Key::PadStart, Key::PadA}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ menu's dialogs

struct QuitCase {
  const char* name;
  std::vector<Key> keys;
  bool quits;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitPad : public Pad, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitPad, TheQuestionStartsOnNoAndIsAnsweredWithTheKeys) {
  const QuitCase& c = GetParam();
  StartGame(0);
  Frames(2);
  Tap(Key::Escape);
  ASSERT_NE(GameObject::Find("Quit Dialog"), nullptr);
  EXPECT_EQ(Focused(), "Quit No") << "a double press of A must not end the game";
  Taps(c.keys);
  // Quitting only raises a request that can be read here, so the test process lives on to check
  // it.
  EXPECT_EQ(engine::Engine::quitRequested(), c.quits);
  if (!c.quits) {
    EXPECT_EQ(GameObject::Find("Quit Dialog"), nullptr) << "answered";
  }
}

// No is focused at first and the other answer lies to its left. LeftB shows that B means no even
// while the quitting answer has the focus.
INSTANTIATE_TEST_SUITE_P(Pad, QuitPad,
                         ::testing::Values(QuitCase{"A", {Key::PadA}, false}, QuitCase{"B", {Key::PadB}, false},
                                           QuitCase{"LeftA", {Key::PadLeft, Key::PadA}, true},
                                           QuitCase{"LeftB", {Key::PadLeft, Key::PadB}, false},
                                           QuitCase{"LeftRightA", {Key::PadLeft, Key::PadRight, Key::PadA}, false},
                                           QuitCase{"LeftEnter", {Key::Left, Key::Return}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pad, TheSettingsOpenSwitchCloseAndQuitFromTheControllerAndTheFocusComesBack) {
  StartGame(0);
  Frames(2);
  // The settings button sits in the top right corner.
  for (int i = 0; i < 6; ++i) Tap(Key::PadUp);
  // More taps than needed: moves past an edge leave the focus where it is, so the corner is
  // reached wherever the focus began. If the focus wrapped round, these counts would no longer
  // work.
  for (int i = 0; i < 8; ++i) Tap(Key::PadRight);
  ASSERT_EQ(Focused(), "Settings Button");
  Taps({Key::PadA});
  ASSERT_NE(GameObject::Find("Settings Panel"), nullptr);
  EXPECT_EQ(Focused(), "Close Settings");
  auto* sound = GameObject::Find("Sound Toggle")->GetComponent<engine::Toggle>();
  // The switch may start on or off, so the test compares with the earlier state instead of
  // expecting a fixed one.
  const bool was = sound->isOn();
  // The loop stops once the switch is focused and gives up after four moves, so a broken layout
  // fails at the assertion below instead of looping for ever.
  for (int i = 0; i < 4 && Focused() != "Sound Toggle"; ++i) Tap(Key::PadUp);
  ASSERT_EQ(Focused(), "Sound Toggle") << "a switch takes the focus too";
  Taps({Key::PadA});
  EXPECT_NE(sound->isOn(), was) << "A flips it";
  // Beside it, its volume: left and right move the value, not the focus.
  Taps({Key::PadRight});
  ASSERT_EQ(Focused(), "Sound Volume");
  auto* volume = GameObject::Find("Sound Volume")->GetComponent<engine::Slider>();
  const float full = volume->normalizedValue();
  Taps({Key::PadLeft, Key::PadLeft, Key::PadLeft});
  // Each press moves the slider by a tenth of its range: from 1.0, three to the left give 0.7. A
  // start below 0.3 would leave no room for all three steps.
  EXPECT_NEAR(volume->normalizedValue(), full - 0.3f, 1e-4);
  Taps({Key::PadRight, Key::PadA});
  // One step right brings 0.7 back to 0.8, and A must add nothing. Handled like a click at the
  // slider's centre, A would set the value to about 0.5.
  EXPECT_NEAR(volume->normalizedValue(), full - 0.2f, 1e-4) << "A taps no slider to its middle";
  EXPECT_EQ(Focused(), "Sound Volume");
  Taps({Key::PadB});
  EXPECT_EQ(GameObject::Find("Settings Panel"), nullptr) << "B closes the panel";
  EXPECT_EQ(Focused(), "Settings Button") << "the focus goes back to where the panel was opened";
  EXPECT_TRUE(ShownFocused());
  // And the way out, with the controller alone: the panel's Quit asks first.
  Taps({Key::PadA, Key::PadRight});
  // The reopened panel starts on its close button again, so a single Right reaches Quit.
  ASSERT_EQ(Focused(), "Quit");
  Taps({Key::PadA});
  ASSERT_NE(GameObject::Find("Quit Dialog"), nullptr);
  EXPECT_EQ(Focused(), "Quit No");
  Taps({Key::PadLeft, Key::PadA});
  EXPECT_TRUE(engine::Engine::quitRequested());
}

class RatingBack : public Pad, public ::testing::WithParamInterface<Key> {};

TEST_P(RatingBack, TheRatingPromptThatOpensByItselfStartsOnLaterAndBackPutsItOff) {
  StartGame(0);
  Frames(2);
  SceneManager::LoadScene(0);  // the second visit to the menu asks for a rating
  ASSERT_TRUE(Until([] { return GameObject::Find("Rate Panel") != nullptr; }, 10));
  Tap(Key::PadDown);  // the first touch of the stick finds the focus on the safe answer
  EXPECT_EQ(Focused(), "Later");
  Tap(Key::PadUp);
  // Searching backwards from position 0 can match only at the start, so this accepts any name
  // beginning with "Star ", whichever star is nearest.
  EXPECT_EQ(Focused().rfind("Star ", 0), 0u) << "the stars are reachable: " << Focused();
  Taps({GetParam()});
  EXPECT_EQ(GameObject::Find("Rate Panel"), nullptr);
  EXPECT_EQ(GameObject::Find("Quit Dialog"), nullptr) << "back answers the prompt, it asks nothing over it";
  // The two checks belong together: the flag alone would not show that nothing was stored as
  // answered, and the stored 0 alone would not show that the prompt was put off.
  EXPECT_TRUE(StarPreview::Preview) << "put off for this run, not answered";
  EXPECT_EQ(Prefs::GetInt("StarPreviewDone", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Pad, RatingBack, ::testing::Values(Key::PadB, Key::Escape, Key::PadBack),
                         [](const auto& info) {
                           // GoogleTest needs a distinct name for each case. Any key other than B
                           // and Escape is called "Back", so a fourth key needs a branch of its
                           // own.
                           return info.param == Key::PadB ? "B" : info.param == Key::Escape ? "Escape" : "Back";
                         });

// The controller's Back button is the way back everywhere Esc is one: the
// menu's question, the top dialog's own way back, the pause menu.
TEST_F(Pad, TheControllersBackButtonGoesBackAsEscDoes) {
  struct Case {
    const char* name;
    int scene;
    std::vector<Key> before;  // what brings the screen to the state under test
    const char* expectOpen;   // what is up after Back ("" for nothing)
    const char* expectGone;
  } cases[] = {
      {"the menu asks Quit?", 0, {}, "Quit Dialog", ""},
      {"Back again answers no", 0, {Key::PadBack}, "", "Quit Dialog"},
      {"a level pauses", 1, {}, "Pause Menu", ""},
      {"and goes on", 1, {Key::PadStart}, "", "Pause Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run in one test body, where the fixture's setup happens once. Without this reset a
    // dialog, a pause or a quit request from one case could reach the next.
    engine::ResetRun();
    if (c.scene == 0) {
      StartGame(0);
      Frames(2);
    } else {
      StartLevel();
    }
    Taps(c.before);
    Taps({Key::PadBack});
    // Tests the first character, so an empty name skips the check. A row can then state what
    // opened, what went away, or both.
    if (*c.expectOpen) {
      EXPECT_NE(GameObject::Find(c.expectOpen), nullptr);
    }
    if (*c.expectGone) {
      EXPECT_EQ(GameObject::Find(c.expectGone), nullptr);
    }
    // Only the pause menu stops the game's time; with the quit question up, or with nothing up, it
    // runs at 1.
    EXPECT_EQ(engine::Time::timeScale, std::string(c.expectOpen) == "Pause Menu" ? 0 : 1);
    EXPECT_FALSE(engine::Engine::quitRequested()) << "Back never ends the game by itself";
  }
}

TEST_F(Pad, EscapeOnTheWayIntoALevelAsksNothing) {
  StartGame(0);
  Frames(2);
  ASSERT_TRUE(Click("Play"));
  // Makes sure the key arrives while the loading overlay is up; otherwise the test would pass
  // without covering that moment.
  ASSERT_NE(GameObject::Find("Loading"), nullptr);
  Tap(Key::Escape);
  EXPECT_EQ(GameObject::Find("Quit Dialog"), nullptr) << "it would hide under the overlay";
  // Escape must not cancel the load either: the level still has to become the active scene.
  EXPECT_TRUE(Until([] { return SceneManager::GetActiveScene().buildIndex == 1; }, 14));
}

}  // namespace
