// Ads in the game: no manager before the configuration has loaded, the
// loading overlay asking for its interstitial only from 70 % of its bar and
// really getting one per load, and a full-screen ad that holds the game (time,
// physics, sound) without the pause menu and lets it go on when it closes.
#include <gtest/gtest.h>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/json_server.h"
#include "framework/ads/mediation/ads_manager.h"
#include "game/level/ad_pause.h"
#include "game/level/finish.h"
#include "game/level/loading.h"
#include "game/level/panel_finish.h"
#include "game/level/pause_menu.h"
#include "game/scenes/ads_objects.h"
#include "platform/adkits/presenter.h"
#include "platform/adkits/sandbox.h"
#include "platform/audio/mixer.h"
#include "platform/system/application.h"
#include "tests/game/game_fixture.h"
#include "tests/support/local_http.h"

namespace {

using CorvaneGames::AdsManager::AdEvent;
using CorvaneGames::AdsManager::AdEvents;
using CorvaneGames::AdsManager::AdsManager;
using engine::SceneManager;
using engine::adkits::Presenter;

class GameAds : public test::GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    engine::adkits::Sandbox::Configure({}, true);
    engine::adkits::Sandbox::Install();
    AdPause::Install();
    token_ = AdEvents::Subscribe([this](const AdEvent& e) { OnAdEvent(e); });
  }
  void TearDown() override {
    AdEvents::Unsubscribe(token_);
    SetConfigUrl("");
    GameRun::TearDown();
    engine::adkits::Sandbox::Configure({}, false);
  }
  virtual void OnAdEvent(const AdEvent& e) { events.push_back(e); }
  size_t Count(const std::string& event, const std::string& network = {}) const {
    size_t n = 0;
    for (const auto& e : events)
      n += e.format == "interstitial" && e.event == event && (network.empty() || e.network == network);
    return n;
  }
  static int Scene() { return SceneManager::GetActiveScene().buildIndex; }
  // The menu with its ad settings; without an address loading ends at once.
  static bool StartMenuWithAds() {
    StartGame(0);
    return Until(
        [] {
          if (!AdsManager::instance) return false;
          for (const auto& a : AdsManager::AdapterStates())
            if (!a.initialized) return false;
          return true;
        },
        3);
  }

  std::vector<AdEvent> events;
  uint64_t token_ = 0;
};

// Records the overlay's bar at each request the overlay makes of the manager.
class OverlayRequests : public GameAds {
 protected:
  void OnAdEvent(const AdEvent& e) override {
    GameAds::OnAdEvent(e);
    if (e.format != "interstitial" || e.event != "show-request" || e.detail.rfind("First", 0) != 0) return;
    auto* overlay = engine::FindObjectOfType<Loading>();
    bars.push_back(overlay && overlay->slider ? overlay->slider->normalizedValue() : -1.0f);
  }
  // An empty configuration document, answered after `delay` seconds, at the address the game asks.
  static void ServeConfigAfter(test::LocalHttp& server, double delay) {
    ASSERT_TRUE(server.running());
    server.Serve("/config.json", test::Reply(200, "{}", "application/json").Delay(delay));
    SetConfigUrl(server.Url("/config.json"));
  }
  std::vector<float> bars;
};

TEST_F(OverlayRequests, NoManagerBeforeTheConfigurationLoadedAndTheBarAsksFromSeventyPercent) {
  test::LocalHttp server;
  ASSERT_NO_FATAL_FAILURE(ServeConfigAfter(server, 0.3));
  StartGame(0);
  int framesWithoutConfig = 0;
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        if (!JsonServer::adUnitsLoaded) {
          ++framesWithoutConfig;
          EXPECT_FALSE(AdsManager::instance) << "a manager before the configuration has loaded";
        }
        return static_cast<bool>(AdsManager::instance);
      },
      10));
  EXPECT_GT(framesWithoutConfig, 1);
  ASSERT_TRUE(Until([] { return AdsManager::AdapterStates()[0].initialized; }, 2));

  // The menu's start asked for its load before the manager existed: the load
  // goes out once the configuration is in force, once to each network.
  Seconds(0.5);
  EXPECT_EQ(Count("load-request"), 3u);
  for (const char* network : {"ADMOB", "APPLOVIN", "UNITY"}) EXPECT_EQ(Count("load-request", network), 1u) << network;
  ASSERT_TRUE(Click("Play"));
  ASSERT_TRUE(Until([this] { return Count("shown") == 1; }, 12));
  ASSERT_EQ(bars.size(), 1u) << "one order per load";
  EXPECT_GE(bars[0], 0.7f);
  EXPECT_LT(bars[0], 0.72f) << "asked at the first step from 70 %, not later";
  EXPECT_TRUE(Presenter::covering());
  ASSERT_TRUE(Until([] { return Scene() == 1; }, 15)) << "the overlay goes on after the ad";
  EXPECT_EQ(Count("shown"), 1u);
  EXPECT_EQ(Count("closed"), 1u);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(OverlayRequests, AMenuThatStartsAfterTheConfigurationAsksForItsLoadAtOnce) {
  ASSERT_TRUE(StartMenuWithAds());
  SceneManager::LoadScene(1);
  Seconds(0.5);
  const size_t before = Count("load-request");
  SceneManager::LoadScene(0);
  Seconds(1);
  EXPECT_EQ(Count("load-request"), before + 3) << "one load per network and visit";
}

// A level entered while the configuration is still on its way: its own
// load, asked at its start, reaches the manager once there is one, and the
// overlay after its finish line has an ad to show.
TEST_F(OverlayRequests, ALevelStartedBeforeTheConfigurationLoadedGetsItsInterstitialForTheFinish) {
  test::LocalHttp server;
  ASSERT_NO_FATAL_FAILURE(ServeConfigAfter(server, 1.0));
  StartGame(0);
  Frames(2);
  SceneManager::LoadScene(1);
  Frames(2);
  ASSERT_EQ(Scene(), 1);
  ASSERT_FALSE(AdsManager::instance) << "the level must start before the configuration";
  ASSERT_TRUE(test::PumpUntil([] { return static_cast<bool>(AdsManager::instance); }, 10));
  ASSERT_TRUE(Until([] { return AdsManager::AdapterStates()[0].initialized; }, 2));
  Seconds(0.5);
  for (const char* network : {"ADMOB", "APPLOVIN", "UNITY"}) EXPECT_EQ(Count("load-request", network), 1u) << network;
  EXPECT_EQ(Count("loaded"), 3u);

  Finish::finish = true;
  PanelFinish::StartFinishPanel();
  ASSERT_TRUE(Until([] { return engine::GameObject::Find("Next") != nullptr; }, 5));
  ASSERT_TRUE(Click("Next"));
  ASSERT_TRUE(Until([this] { return Count("shown") == 1; }, 12)) << "the overlay after the finish shows the ad";
  EXPECT_EQ(Count("order-exhausted"), 0u);
}

TEST_F(GameAds, AnAdOverTheLoadingOverlayHoldsItAndTheNextSceneLoadsAfterItCloses) {
  ASSERT_TRUE(StartMenuWithAds());
  AdsManager::instance->LoadInterstitial();
  Seconds(0.5);
  ASSERT_TRUE(Click("Play"));
  ASSERT_TRUE(Until([] { return Presenter::covering(); }, 12));
  auto* overlay = engine::FindObjectOfType<Loading>();
  ASSERT_TRUE(overlay && overlay->slider);
  const float bar = overlay->slider->value();
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_TRUE(engine::Mixer::Get().paused());
  Seconds(1.5);
  EXPECT_EQ(overlay->slider->value(), bar) << "the bar waits for the ad";
  EXPECT_EQ(Scene(), 0);
  ASSERT_TRUE(Until([] { return !Presenter::covering(); }, 2));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_FALSE(engine::Mixer::Get().paused());
  ASSERT_TRUE(Until([] { return Scene() == 1; }, 5));
  Seconds(1);
  EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the level runs";
}

TEST_F(GameAds, AnAdOverALevelStopsPhysicsWithoutOpeningThePauseMenu) {
  ASSERT_TRUE(StartMenuWithAds());
  SceneManager::LoadScene(1);
  Frames(2);
  ASSERT_EQ(Scene(), 1);
  Seconds(0.5);  // the finish line's start asked for a load
  AdsManager::instance->ShowInterstitial();
  ASSERT_TRUE(Presenter::covering());
  Frames(1);
  const auto steps = engine::Time::fixedStepCount();
  const double gameTime = engine::Time::timeAsDouble();
  Seconds(1);
  EXPECT_EQ(engine::Time::fixedStepCount(), steps);
  EXPECT_EQ(engine::Time::timeAsDouble(), gameTime);
  auto* pause = engine::FindObjectOfType<PauseMenu>();
  ASSERT_TRUE(pause);
  EXPECT_FALSE(pause->isOpen());
  ASSERT_TRUE(Until([] { return !Presenter::covering(); }, 2));
  Seconds(0.5);
  EXPECT_GT(engine::Time::fixedStepCount(), steps);
  EXPECT_FALSE(pause->isOpen());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(GameAds, ThePlayersOwnPauseOutlastsAnAdThatClosesUnderIt) {
  ASSERT_TRUE(StartMenuWithAds());
  SceneManager::LoadScene(1);
  Frames(2);
  Seconds(0.5);
  AdsManager::instance->ShowInterstitial();
  ASSERT_TRUE(Presenter::covering());
  auto* pause = engine::FindObjectOfType<PauseMenu>();
  ASSERT_TRUE(pause);
  engine::Application::SetFocused(false);  // the window loses focus under the ad
  Frames(2);
  ASSERT_TRUE(pause->isOpen());
  ASSERT_TRUE(Until([] { return !Presenter::covering(); }, 3));
  EXPECT_EQ(engine::Time::timeScale, 0.0f) << "the pause menu is open: the level waits for the player";
  engine::Application::SetFocused(true);
  pause->Close();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace

// In a window nobody closes an ad but the player: the autopilot, playing from
// the menu, closes the interstitial over the loading overlay once it has been
// up a moment (with Back, which the game does not see as a pause) and plays on
// into the level; headless the ad closes itself, as every other test here has it.
TEST_F(GameAds, InAWindowTheAutopilotClosesAnAdOnceWatchedAndPlaysOn) {
  engine::adkits::Sandbox::Configure({}, false);
  EnableAutopilot(false);
  ASSERT_TRUE(StartMenuWithAds());
  AdsManager::instance->LoadInterstitial();
  ASSERT_TRUE(Until([] { return Presenter::covering(); }, 12)) << "the autopilot pressed Play";
  const double shown = engine::Time::unscaledTime();
  Seconds(1.5);
  EXPECT_TRUE(Presenter::covering()) << "closed before it was watched";
  ASSERT_TRUE(Until([] { return !Presenter::covering(); }, 3)) << "the ad still waits for its close control";
  EXPECT_GE(engine::Time::unscaledTime() - shown, 2.0);
  // The network's report comes from its own thread: waited for in real time, not in frames.
  EXPECT_TRUE(test::PumpUntil([this] { return Count("closed") == 1; }, 5)) << "the network reports it closed";
  ASSERT_TRUE(Until([] { return Scene() == 1; }, 5));
  auto* pause = engine::FindObjectOfType<PauseMenu>();
  ASSERT_TRUE(pause);
  Seconds(2);
  EXPECT_FALSE(pause->isOpen());
  EXPECT_GT(engine::Time::timeAsDouble(), 1.0) << "the level runs";
}
