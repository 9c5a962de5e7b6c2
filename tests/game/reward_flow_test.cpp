// The whole offer, in the real menu with the sandbox networks: the player
// watches a rewarded ad, is paid 15 gems once, and the offer rests on its
// countdown across restarts of the game. And the campaign panel of a served
// configuration opening by itself until its install limit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/ads/mediation/ads_manager.h"
#include "framework/ads/promo/cross_promote.h"
#include "framework/ads/promo/reward_panel.h"
#include "framework/time/time_manager.h"
#include "game/menu/score_menu.h"
#include "game/scenes/ads_objects.h"
#include "platform/adkits/presenter.h"
#include "platform/adkits/sandbox.h"
#include "platform/net/web_request.h"
#include "platform/prefs/prefs.h"
#include "platform/system/application.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/game/game_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/local_http.h"

using engine::Prefs;
using engine::adkits::Presenter;

namespace {

std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(CRATE_ASSET_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

class RewardFlowTest : public test::GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    engine::adkits::Sandbox::Configure(engine::adkits::SandboxPolicy{}, true);
    engine::adkits::Sandbox::Install();
    // The shipped example, served from here, with a one-minute rest after a reward.
    doc = ReadAsset("ads-config.example.json");
    ReplaceAll(doc, "http://127.0.0.1:8000", server.Url(""));
    ReplaceAll(doc, "\"Reward\": 10}", "\"Reward\": 1}");
    ASSERT_NE(doc.find("\"Reward\": 1}"), std::string::npos);
    server.Handle("/ads-config.json", [this] { return test::Reply(200, doc, "application/json"); });
    server.Serve("/promo/icon.png", test::Reply(200, ReadAsset("promo/icon.png"), "image/png"));
    server.Serve("/promo/banner.png", test::Reply(200, ReadAsset("promo/banner.png"), "image/png"));
    SetConfigUrl(server.Url("/ads-config.json"));
    engine::Application::ClearOpenedUrls();
  }
  void TearDown() override {
    SetConfigUrl("");
    engine::WebRequest::ShutdownNetwork();
    GameRun::TearDown();
  }

  // A new process on the same installation, `away` seconds after this one quit.
  void Restart(double away) {
    engine::Engine::Shutdown();
    engine::WebRequest::ShutdownNetwork();
    clock.Advance(away);
    engine::ResetRun();
    engine::adkits::Sandbox::Configure(engine::adkits::SandboxPolicy{}, true);
    StartGame(0);
  }

  static engine::Button* Offer() {
    auto* go = engine::GameObject::Find("Offer Button");
    return go ? go->GetComponent<engine::Button>() : nullptr;
  }
  static std::string OfferCaption() {
    auto* go = engine::GameObject::Find("Offer Button");
    auto* t = go ? go->GetComponentInChildren<engine::Text>() : nullptr;
    return t ? t->text() : "";
  }
  static bool MenuReady() { return RewardPanel::endLoading && !Presenter::covering(); }

  test::LocalHttp server;
  test::FakeClock clock;
  std::string doc;
};

TEST_F(RewardFlowTest, AWatchedAdPaysFifteenGemsOnceAndTheOfferRestsAcrossRestarts) {
  StartGame(0);
  ASSERT_TRUE(test::PumpUntil([] { return MenuReady() && Offer() && Offer()->interactable(); }, 15));
  // Every ad the menu asked for is in first. The menu's interstitial loads
  // before the rewarded ads (those wait for the networks to initialise), and
  // Unity Ads reports any loaded placement as a loaded rewarded ad: a watch
  // pressed in between would go to a rewarded placement not there yet.
  ASSERT_TRUE(test::PumpUntil(
      [] {
        for (const auto& s : CorvaneGames::AdsManager::AdsManager::AdapterStates())
          if (!s.interstitialReady || !s.rewardedReady) return false;
        return true;
      },
      15));
  EXPECT_EQ(OfferCaption(), "+15");

  ASSERT_TRUE(Click("Offer Button"));
  ASSERT_NE(engine::GameObject::Find("Offer Panel"), nullptr);
  ASSERT_TRUE(Click("Watch"));
  ASSERT_TRUE(test::PumpUntil(
      [] { return Presenter::Current().format == engine::adkits::KitFormat::Rewarded && Presenter::covering(); }, 15));
  ASSERT_TRUE(test::PumpUntil([] { return !Presenter::covering() && ScoreMenu::berlian == 15; }, 15));
  Frames(30);
  EXPECT_EQ(ScoreMenu::berlian, 15);
  EXPECT_EQ(Prefs::GetInt("BERLIAN", 0), 15);
  EXPECT_EQ(engine::GameObject::Find("Offer Panel"), nullptr);  // closed with the ad
  EXPECT_EQ(Prefs::GetString("RewardGemsrunTime", ""), "True");
  ASSERT_NE(Offer(), nullptr);
  EXPECT_FALSE(Offer()->interactable());
  EXPECT_NE(OfferCaption().find(':'), std::string::npos);  // counting down from a minute

  // Thirty seconds later the game starts again: still resting.
  Restart(30);
  ASSERT_TRUE(test::PumpUntil(MenuReady, 15));
  Frames(2);
  ASSERT_NE(Offer(), nullptr);
  EXPECT_FALSE(Offer()->interactable());
  const float left = Prefs::GetFloat("RewardGems", 0);
  EXPECT_GT(left, 10);
  EXPECT_LT(left, 30.5f);

  // Past the minute: on again, and nothing more was paid on the way.
  Restart(40);
  ASSERT_TRUE(test::PumpUntil([] { return MenuReady() && Offer() && Offer()->interactable(); }, 15));
  EXPECT_EQ(OfferCaption(), "+15");
  EXPECT_EQ(Prefs::GetInt("BERLIAN", 0), 15);
}

TEST_F(RewardFlowTest, QuittingFromALevelStoresTheInstantOfTheCountdown) {
  StartGame(0);
  ASSERT_TRUE(test::PumpUntil(MenuReady, 15));
  auto* timers = CorvaneGames::TimeManager::TimeManager::instance.get();
  ASSERT_NE(timers, nullptr);
  timers->StartTimeWithCoroutine("RewardGems");
  engine::SceneManager::LoadScene(1);
  Frames(30);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
  clock.Advance(7);
  engine::Engine::Shutdown();
  EXPECT_EQ(Prefs::GetString("RewardGemsTimeloop", ""), clock.now().ToString());
  EXPECT_EQ(Prefs::GetString("RewardGemsrunTime", ""), "True");
}

TEST_F(RewardFlowTest, TheCampaignOpensByItselfUntilItsInstallLimit) {
  for (int run = 0; run < 3; ++run) {
    if (run > 0) {
      Restart(60);
    } else {
      StartGame(0);
    }
    ASSERT_TRUE(test::PumpUntil([] { return CrossPromote::endLoading && !Presenter::covering(); }, 15));
    if (run < 2) {
      // The pictures of a new campaign arrive with the loading or just after it.
      ASSERT_TRUE(test::PumpUntil([] { return engine::GameObject::Find("Promo Panel") != nullptr; }, 8)) << run;
      EXPECT_NE(engine::GameObject::Find("Promo Icon Button"), nullptr);
      ASSERT_TRUE(Click("Install"));
      EXPECT_EQ(engine::GameObject::Find("Promo Panel"), nullptr);
      ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
      EXPECT_EQ(engine::Application::openedUrls()[0], "market://details?id=com.corvanegames.harbourcranes");
    } else {
      Seconds(5);                                                   // well past its few seconds of delay
      EXPECT_EQ(engine::GameObject::Find("Promo Panel"), nullptr);  // two installs: past the limit of one
      EXPECT_NE(engine::GameObject::Find("Promo Icon Button"), nullptr);
    }
  }
  EXPECT_EQ(Prefs::GetInt("install", 0), 2);
}

struct NetworkCase {
  const char* name;
  const char* network;
  engine::adkits::KitNetwork kit;
  engine::adkits::FormatPolicy::Show show;
  int gems;
};

void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }

class RewardByNetwork : public RewardFlowTest, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(RewardByNetwork, PaysOnceForAViewWatchedToTheEndAndNothingForASkippedOne) {
  const auto& c = GetParam();
  ReplaceAll(doc, R"("Reward": {"First": "UNITY")", std::string(R"("Reward": {"First": ")") + c.network + "\"");
  // Only the network under test fills: whichever loads first would show otherwise.
  engine::adkits::SandboxPolicy policy;
  for (auto& n : policy.networks) n.rewarded.fill = engine::adkits::FormatPolicy::Fill::Never;
  policy.networks[static_cast<int>(c.kit)].rewarded.fill = engine::adkits::FormatPolicy::Fill::Always;
  policy.networks[static_cast<int>(c.kit)].rewarded.show = c.show;
  engine::adkits::Sandbox::Configure(policy, true);
  StartGame(0);
  // The kits start on threads of their own, in whatever order the machine runs
  // them: the watch begins once this network's ad is in.
  const std::string network = c.network;
  ASSERT_TRUE(test::PumpUntil(
      [&network] {
        if (!MenuReady() || !Offer() || !Offer()->interactable()) return false;
        for (const auto& s : CorvaneGames::AdsManager::AdsManager::AdapterStates())
          if (s.network == network) return s.rewardedReady;
        return false;
      },
      15));
  ASSERT_TRUE(Click("Offer Button"));
  ASSERT_TRUE(Click("Watch"));
  ASSERT_TRUE(test::PumpUntil([] { return Presenter::covering(); }, 15));
  EXPECT_EQ(Presenter::Current().network, c.kit);
  ASSERT_TRUE(test::PumpUntil([] { return !Presenter::covering(); }, 15));
  Seconds(3);  // late or repeated reports would have arrived by now
  EXPECT_EQ(ScoreMenu::berlian, c.gems);
  EXPECT_EQ(Prefs::GetInt("BERLIAN", 0), c.gems);
  EXPECT_EQ(Prefs::GetString("RewardGemsrunTime", "False"), c.gems > 0 ? "True" : "False");
}

using engine::adkits::FormatPolicy;
using engine::adkits::KitNetwork;
INSTANTIATE_TEST_SUITE_P(
    Game, RewardByNetwork,
    ::testing::Values(NetworkCase{"AdMob", "ADMOB", KitNetwork::Admob, FormatPolicy::Show::Complete, 15},
                      NetworkCase{"AppLovin", "APPLOVIN", KitNetwork::Applovin, FormatPolicy::Show::Complete, 15},
                      NetworkCase{"Unity", "UNITY", KitNetwork::Unity, FormatPolicy::Show::Complete, 15},
                      NetworkCase{"AppLovinSkipped", "APPLOVIN", KitNetwork::Applovin, FormatPolicy::Show::Skip, 0},
                      NetworkCase{"UnitySkipped", "UNITY", KitNetwork::Unity, FormatPolicy::Show::Skip, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
