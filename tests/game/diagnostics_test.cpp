// The diagnostics screen, driven through its own buttons: the hidden way in,
// a log line for every ad and timer button, the framework audio panel and
// click sounds, both loader demos and the inspector button.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/audio/audio_manager.h"
#include "game/menu/debug_test.h"
#include "game/scenes/ad_inspector.h"
#include "game/scenes/diagnostics_scene.h"
#include "platform/prefs/prefs.h"
#include "tests/game/game_fixture.h"

using FrameworkAudio = CorvaneGames::AudioManager::AudioManager;

namespace {

// The helpers look things up in the live scene on each call and keep no pointers, because the
// tests change and rebuild scenes between calls.
class Diagnostics : public test::GameRun {
 protected:
  static int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }
  // Gives an empty string when the screen or its text is not there, so a comparison fails with a
  // readable message instead of a crash.
  static std::string LastLine() {
    auto* log = DebugTest::instance.get();
    return log && log->text ? log->text->text() : "";
  }
  // -1 means the list itself is absent, which keeps that apart from a list with no lines yet.
  static int LineCount() {
    auto* lines = engine::GameObject::Find("Lines");
    return lines ? lines->transform().childCount() : -1;
  }
};

// Eight taps with a pause after the fourth must not open the screen, and the ninth must. If the
// pause did not reset the count, the first tap after it would already be the fifth.
TEST_F(Diagnostics, FiveQuickTapsOnTheMenuTitleOpenIt) {
  StartGame(0);
  Frames(2);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Click("Title"));
  Frames(2);
  EXPECT_EQ(ActiveScene(), 0) << "four taps are not enough";
  Seconds(2);  // too slow: the count starts again
  for (int i = 0; i < 4; ++i) Click("Title");
  Frames(2);
  EXPECT_EQ(ActiveScene(), 0);
  Click("Title");
  Frames(2);
  EXPECT_EQ(ActiveScene(), kDiagnosticsScene);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kDiagnosticsSceneName);
}

TEST_F(Diagnostics, EveryAdAndTimerButtonLogsItsOperation) {
  StartGame(kDiagnosticsScene);
  Frames(2);
  engine::LogCapture log;
  // Button name and expected line are listed separately because the timer buttons have a space
  // where the log has a dot.
  const std::pair<const char*, const char*> buttons[] = {
      {"Load_Interstitial", "Load_Interstitial"},
      {"Show_Interstitial", "Show_Interstitial"},
      {"Load_Banner", "Load_Banner"},
      {"Show_Banner", "Show_Banner"},
      {"HideBAnner", "HideBAnner"},
      {"Destroy_Banner", "Destroy_Banner"},
      {"Load_Reward", "Load_Reward"},
      {"ShowReward", "ShowReward"},
      {"TestTime StartTime", "TestTime.StartTime"},
      {"TestTime StartCountdown", "TestTime.StartCountdown"},
      {"TestTimeTwo StartTime", "TestTimeTwo.StartTime"},
  };
  for (const auto& [button, line] : buttons) {
    SCOPED_TRACE(button);
    const int before = LineCount();
    ASSERT_TRUE(Click(button));
    Frames(1);
    // At least one more line, not exactly one, since an operation may log further lines of its own
    // within the same frame.
    EXPECT_GE(LineCount(), before + 1);
    bool logged = false;
    auto* lines = engine::GameObject::Find("Lines");
    // Searches the whole list because the wanted line need not be the last. The expected lines all
    // differ, so one button's line cannot stand in for another's.
    for (int i = 0; lines && i < lines->transform().childCount(); ++i)
      logged = logged || lines->transform().GetChild(i)->gameObject().GetComponent<engine::Text>()->text() == line;
    EXPECT_TRUE(logged);
  }
  // The countdown of TestTimeTwo shows its seconds going down.
  auto* seconds = engine::GameObject::Find("TestTimeTwo Seconds")->GetComponent<engine::Text>();
  // The last button pressed in the loop started this countdown. The text is copied so the old
  // value survives the second that follows.
  const std::string at = seconds->text();
  Seconds(1);
  EXPECT_NE(seconds->text(), at);
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(Diagnostics, TheAudioPanelAndClickSoundsReachTheFrameworkManager) {
  StartGame(kDiagnosticsScene);
  Frames(2);
  // A plain pointer that is used again after the change to the menu, so the last check depends on
  // the manager outliving the diagnostics scene.
  auto* audio = FrameworkAudio::instance.get();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->sounds.music.front().source->isPlaying());
  engine::LogCapture log;
  for (const char* click : {"Tok", "Pok", "Pueet", "Glenk"}) ASSERT_TRUE(Click(click));
  EXPECT_FALSE(log.ContainsText("Not Found"));
  EXPECT_EQ(LastLine(), "PlaySfx Glenk");
  ASSERT_TRUE(Click("SFX Toggle"));
  EXPECT_TRUE(audio->sounds.sfx.source->mute());
  // The mute state must reach the saved settings too, where it is stored as the text "True" and
  // not as a number.
  EXPECT_EQ(engine::Prefs::GetString("Music Volumesfx"), "True");
  // Leaving for the menu stops the framework's music: the menu plays its own.
  ASSERT_TRUE(Click("Menu"));
  Frames(2);
  EXPECT_EQ(ActiveScene(), 0);
  EXPECT_FALSE(audio->sounds.music.front().source->isPlaying());
}

TEST_F(Diagnostics, BothLoaderDemosLoadTheScreenAgain) {
  for (const char* mode : {"LoadingScene", "LoadingCoroutine"}) {
    SCOPED_TRACE(mode);
    // Each loader starts from a fresh run, so the second is not helped or hindered by what the
    // first left behind.
    engine::ResetRun();
    StartGame(kDiagnosticsScene);
    Frames(2);
    // The screen's own log goes away with it when the screen is built again.
    const engine::Ref<DebugTest> before = DebugTest::instance.get();
    ASSERT_TRUE(Click(mode));
    const std::string screen = std::string(mode == std::string("LoadingScene") ? "Async" : "Timed") + " Loader Screen";
    auto* cover = engine::GameObject::Find(screen);
    ASSERT_NE(cover, nullptr);
    // Held through a Ref because the cover may be destroyed while the loop below still polls it;
    // the Ref then tests false and the text is not touched.
    const engine::Ref<engine::Text> percent =
        cover->transform().Find("Persen")->gameObject().GetComponent<engine::Text>();
    std::vector<std::string> seen;
    EXPECT_TRUE(Until(
        [&] {
          // The scene number is the same before and after, so it cannot show a reload. The old log
          // must be gone and a new one present, which also rules out a moment between the two.
          const bool reloaded = !before.get() && DebugTest::instance.get();
          // Adds a text only when it differs from the last, so the length of the list counts
          // changes and not frames.
          if (!reloaded && percent && (seen.empty() || seen.back() != percent->text())) seen.push_back(percent->text());
          return reloaded;
        },
        10));
    // Wrapping one side in std::string compares the characters; two plain char pointers would
    // compare addresses.
    if (mode == std::string("LoadingScene")) {
      // The screen's builder reports its pieces: the bar follows them.
      EXPECT_GE(seen.size(), 4u);
      EXPECT_NE(std::find(seen.begin(), seen.end(), "44.44445%"), seen.end()) << testing::PrintToString(seen);
    } else {
      // Whole percents from 0 to 100 make 101 texts, so the bound leaves room for one to be
      // missed.
      EXPECT_GE(seen.size(), 100u) << "every whole percent on the way";
      EXPECT_EQ(seen.back(), "100%");
    }
    EXPECT_EQ(ActiveScene(), kDiagnosticsScene);
  }
}

TEST_F(Diagnostics, TheInspectorButtonOpensTheOverlay) {
  StartGame(kDiagnosticsScene);
  Frames(2);
  ASSERT_TRUE(Click("Inspector"));
  ASSERT_NE(AdInspector::instance.get(), nullptr);
  EXPECT_TRUE(AdInspector::instance->visible());
  ASSERT_TRUE(Click("Close Inspector"));
  // The instance is used again after closing: the button hides the overlay and does not destroy
  // it.
  EXPECT_FALSE(AdInspector::instance->visible());
}

}  // namespace
