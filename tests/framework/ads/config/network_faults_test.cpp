// What a bad network does to the two places that fetch the configuration: the
// loader at start-up and the offer panel's connection check. Each fault is a
// row; for every row loading ends within its time limit, exactly once, the
// spinner goes, the values of an earlier run stay in force, and the offer
// panel reports no connection and can be pressed again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/canvas_loading.h"
#include "framework/ads/config/json_server.h"
#include "framework/ads/mediation/ads_manager.h"
#include "framework/ads/promo/reward_panel.h"
#include "platform/net/web_request.h"
#include "platform/prefs/prefs.h"
#include "tests/framework/promo/promo_fixture.h"
#include "tests/framework/promo/reward_panel_objects.h"
#include "tests/support/local_http.h"
#include "tests/support/raw_server.h"

using engine::WebRequest;

namespace {

// Short limits: every row ends by them, and a test that waited on a real
// network's limits would take minutes.
constexpr double kConnectSeconds = 1;
constexpr double kTotalSeconds = 2;
// What a loaded machine may add to a limit before the answer reaches a frame.
constexpr double kSlackSeconds = 4;

// The servers a row may point at; each is made only when a row asks for it.
struct Peers {
  test::LocalHttp& http() {
    if (!http_) http_ = std::make_unique<test::LocalHttp>();
    return *http_;
  }
  test::RawServer& raw(test::RawServer::Mode mode) {
    auto& slot = raws_[static_cast<int>(mode)];
    if (!slot) slot = std::make_unique<test::RawServer>(mode);
    return *slot;
  }
  ~Peers() {
    if (http_) http_->Release();
  }

 private:
  std::unique_ptr<test::LocalHttp> http_;
  std::unique_ptr<test::RawServer> raws_[3];
};

struct Fault {
  const char* name;
  std::function<std::string(Peers&)> url;
};

using Mode = test::RawServer::Mode;

const Fault kFaults[] = {
    {"Refused",
     [](Peers& p) {
       const std::string url = p.http().Url("/config.json");
       p.http().Stop();
       return url;
     }},
    {"AcceptsAndNeverAnswers", [](Peers& p) { return p.raw(Mode::Silent).Url("/config.json"); }},
    {"DripsOneByteASecond", [](Peers& p) { return p.raw(Mode::Drip).Url("/config.json"); }},
    {"BodyNeverEnds", [](Peers& p) { return p.raw(Mode::Endless).Url("/config.json"); }},
    {"OversizedBody",
     [](Peers& p) {
       p.http().Serve("/config.json", {200, "{\"a\":\"" + std::string(3u * 1024 * 1024, 'x') + "\"}"});
       return p.http().Url("/config.json");
     }},
    {"RedirectLoop",
     [](Peers& p) {
       p.http().Serve("/config.json", test::Reply(302).Header("Location", "/again"));
       p.http().Serve("/again", test::Reply(302).Header("Location", "/config.json"));
       return p.http().Url("/config.json");
     }},
    {"RedirectToAFile",
     [](Peers& p) {
       p.http().Serve("/config.json", test::Reply(302).Header("Location", "file:///etc/hostname"));
       return p.http().Url("/config.json");
     }},
    {"RedirectToFtp",
     [](Peers& p) {
       const std::string ftp = "ftp://127.0.0.1:" + std::to_string(p.http().port()) + "/config.json";
       p.http().Serve("/config.json", test::Reply(302).Header("Location", ftp));
       return p.http().Url("/config.json");
     }},
    // A plain HTTP server spoken to in TLS: the handshake fails on its first answer.
    {"TlsAgainstAPlainSocket",
     [](Peers& p) {
       p.http().Serve("/config.json", {200, "{}", "application/json"});
       return "https://127.0.0.1:" + std::to_string(p.http().port()) + "/config.json";
     }},
    {"TlsAgainstASilentSocket", [](Peers& p) { return p.raw(Mode::Silent).Url("/config.json", "https"); }},
};

std::string Named(const ::testing::TestParamInfo<Fault>& info) { return info.param.name; }

void ShortLimits() {
  WebRequest::defaults().connectSeconds = kConnectSeconds;
  WebRequest::defaults().totalSeconds = kTotalSeconds;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ------------------------------------------------------------------- loader

class LoaderFault : public test::Headless, public ::testing::WithParamInterface<Fault> {
 protected:
  void SetUp() override {
    Headless::SetUp();
    saved_ = WebRequest::defaults();
    ShortLimits();
  }
  void TearDown() override {
    WebRequest::ShutdownNetwork();
    WebRequest::defaults() = saved_;
    Headless::TearDown();
  }
  WebRequest::Limits saved_;
};

TEST_P(LoaderFault, EndsByItsLimitOnceAndKeepsTheEarlierRunsValues) {
  Peers peers;
  const std::string url = GetParam().url(peers);
  // What an earlier run stored.
  engine::Prefs::SetString("Banner Fisrt", "UNITY");
  engine::Prefs::SetString("TestAds server", "True");
  engine::Prefs::SetInt("Version Promote", 4);
  engine::Prefs::SetString("Link MoreApps", "market://earlier");

  int ended = 0, spinners = 0;
  AdsSettings* settings = nullptr;
  StartScene([&] {
    settings = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
    settings->jsonFileURL = url;
    settings->canvasLoading = [&spinners](engine::Transform* parent) {
      ++spinners;
      auto* go = engine::GameObject::Create("Spinner", parent);
      go->AddComponent<CanvasLoading>();
      return go;
    };
  });
  settings->OnEndLoading.Add([&] { ++ended; });
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(test::PumpUntil([&] { return ended > 0; }, kTotalSeconds + kSlackSeconds));
  EXPECT_LE(SecondsSince(start), kTotalSeconds + kSlackSeconds);
  Frames(30);  // nothing may follow

  EXPECT_EQ(ended, 1);
  EXPECT_EQ(spinners, 1);
  EXPECT_FALSE(CanvasLoading::instance.get());
  EXPECT_FALSE(AdsSettings::LoadingInProgress());
  EXPECT_FALSE(settings->GetComponent<JsonServer>());
  EXPECT_TRUE(settings->GetComponent<CorvaneGames::AdsManager::AdsManager>());
  ServerUnits units;
  EXPECT_EQ(units.settings.ads.Banner.First.get(), "UNITY");
  EXPECT_TRUE(units.settings.ads.TestAds.get());
  EXPECT_TRUE(settings->testAds);
  EXPECT_EQ(units.settings.crossPromote.Version.get(), 4);
  EXPECT_EQ(engine::Prefs::GetString("Link MoreApps", ""), "market://earlier");
}

INSTANTIATE_TEST_SUITE_P(Network, LoaderFault, ::testing::ValuesIn(kFaults), Named);

// -------------------------------------------------------------- offer panel

class OfferFault : public test::PromoScene, public ::testing::WithParamInterface<Fault> {
 protected:
  void SetUp() override {
    PromoScene::SetUp();
    saved_ = WebRequest::defaults();
    ShortLimits();
  }
  void TearDown() override {
    PromoScene::TearDown();
    WebRequest::defaults() = saved_;
  }
  WebRequest::Limits saved_;
};

TEST_P(OfferFault, SaysNoConnectionAndCanBePressedAgain) {
  Peers peers;
  configUrl = GetParam().url(peers);
  engine::Prefs::SetString("Link MoreApps", "market://earlier");
  RewardPanel* panel = nullptr;
  int paid = 0;
  Build([&] { panel = test::CreateRewardPanel("Watch a short video"); });
  panel->OnEarnedReward.Add([&] { ++paid; });
  Frames(1);
  settings->OnEndLoading.Raise();
  panel->ShowPanelReward();
  panel->OnButtonWatch();
  EXPECT_EQ(panel->textPanel->text(), "Loading Ads...");

  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(
      UntilAnswered([&] { return panel->textPanel->text() != "Loading Ads..."; }, kTotalSeconds + kSlackSeconds));
  EXPECT_LE(SecondsSince(start), kTotalSeconds + kSlackSeconds);
  EXPECT_EQ(panel->textPanel->text(), "Internet Not Connected");
  EXPECT_EQ(panel->textButton->text(), "TRY AGAIN!");
  EXPECT_TRUE(panel->buttonWatch->interactable());
  EXPECT_TRUE(panel->buttonX->interactable());
  EXPECT_FALSE(panel->CekEarned);
  // An ad that turns up all the same pays nothing, and nothing was stored.
  CorvaneGames::AdsManager::AdsManager::CallBack.Reward.OnLoaded.Raise();
  CorvaneGames::AdsManager::AdsManager::CallBack.Reward.OnEarned.Raise();
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(engine::Prefs::GetString("Link MoreApps", ""), "market://earlier");
}

INSTANTIATE_TEST_SUITE_P(Network, OfferFault, ::testing::ValuesIn(kFaults), Named);

}  // namespace
