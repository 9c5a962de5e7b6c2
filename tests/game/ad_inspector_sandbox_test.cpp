// The ad inspector's model over a real waterfall of the sandbox networks:
// every adapter loads, the first network in the stored order cannot show, the
// backup shows, and the model has each attempt with its outcome and latency
// and each step of the order with its source.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/server_units.h"
#include "game/scenes/ad_inspector.h"
#include "game/scenes/ad_inspector_model.h"
#include "platform/adkits/kit_worker.h"
#include "platform/adkits/sandbox.h"
#include "platform/prefs/shared_prefs.h"
#include "platform/ui/standard_hooks.h"
#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"

using CorvaneGames::AdsManager::AdFormat;
using CorvaneGames::AdsManager::AdsManager;

namespace {

// The three networks get different latencies so that each measured one can be matched to its own.
// ADMOB never fills and forces the move to the backup; APPLOVIN shows for one second and
// completes.
constexpr const char* kPolicy = R"({"version": 1, "networks": {
  "ADMOB": {"interstitial": {"fill": "never", "latency": 0.1}},
  "APPLOVIN": {"interstitial": {"fill": "always", "latency": 0.3, "show": "complete", "watchSeconds": 1}},
  "UNITY": {"interstitial": {"fill": "always", "latency": 0.5}}}})";

class InspectorSandbox : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    engine::InstallStandardHooks();
    auto parsed = engine::adkits::SandboxPolicy::Parse(kPolicy, "policy");
    // A policy that does not parse stops the test here with the parser's message, before the
    // sandbox is set up from it.
    ASSERT_TRUE(parsed.policy) << parsed.error;
    engine::adkits::Sandbox::Configure(*parsed.policy, true);
    engine::adkits::Sandbox::Install();
  }
  void TearDown() override {
    // The scene goes first, while the policy it ran under still stands. The sandbox settings are
    // static, so they are then put back to the defaults for later tests.
    Headless::TearDown();
    engine::adkits::Sandbox::Configure(engine::adkits::SandboxPolicy{}, true);
  }
  // Frames with the kits' threads caught up before each one, as on a phone
  // where the networks answer while the game runs.
  static bool Until(const std::function<bool()>& done, double maxSeconds) {
    // The limit is in frames, 60 for each second: 10 s allows 600. The condition is tested before
    // each frame, so one that already holds costs none.
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (done()) return true;
      // Without this wait, how many frames an answer takes would depend on how the worker threads
      // are scheduled.
      engine::adkits::KitWorker::WaitAllIdle();
      Frames(1);
    }
    // The last frame may be the one that met the condition.
    return done();
  }
  static bool AllInitialised() {
    const auto states = AdsManager::AdapterStates();
    return std::all_of(states.begin(), states.end(), [](const auto& s) { return s.present && s.initialized; });
  }
  // Gives the first match or null. The pointer leads into the model's list, so the waiting
  // conditions look it up again each time instead of keeping it over frames that may add attempts.
  static const inspector::Attempt* Find(const inspector::Model& m, const char* network, const char* kind) {
    for (const auto& a : m.attempts())
      if (a.network == network && a.kind == kind) return &a;
    return nullptr;
  }
};

TEST_F(InspectorSandbox, AScriptedWaterfallShowsItsAttemptsOutcomesAndOrderSources) {
  const ServerUnits units;
  // Stored before the model is made, which is why these two steps are later reported as stored
  // earlier. Backup2 is left unset so that the third step falls to the defaults.
  units.settings.ads.Interstitial.First.set("ADMOB");
  units.settings.ads.Interstitial.Backup1.set("APPLOVIN");
  test::TempDir dir;
  const auto tracePath = (dir.path() / "trace.jsonl").string();
  // Made before the scene so that it sees the run from its start, and held by pointer so that the
  // test can close it before reading the file.
  auto trace = std::make_unique<CorvaneGames::AdsManager::AdTraceWriter>(tracePath);
  inspector::Model model;  // made at the start of the run, as the game makes it
  StartScene([] {
    auto* settings = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
    settings->ModeAds = AdsSettings::Mode::NoJson;
    settings->testAds = true;
  });
  ASSERT_TRUE(Until(AllInitialised, 10));
  EXPECT_TRUE(model.testMode());

  AdsManager::instance->LoadInterstitial();
  ASSERT_TRUE(Until(
      [&] {
        const auto* a = Find(model, "UNITY", "load");
        // Latency stays negative until the first answer. UNITY is the slowest at 0.5, so once it
        // has answered, the other two have had their 0.1 and 0.3.
        return a && a->latency >= 0;
      },
      5));
  AdsManager::instance->ShowInterstitial();
  ASSERT_TRUE(Until(
      [&] {
        const auto* a = Find(model, "APPLOVIN", "show");
        // The outcome grows as events arrive, from "shown" to "shown, closed", so the wait looks
        // for the final part.
        return a && a->outcome.find("closed") != std::string::npos;
      },
      10));

  struct Want {
    const char* network;
    const char* kind;
    const char* outcome;
    double latency;
  };
  // ADMOB's failed load is followed by a failed show, since it has nothing to show, and the order
  // then moves on to APPLOVIN. Show attempts are answered at once, hence the zeros.
  const Want want[] = {
      {"ADMOB", "load", "load-failed", 0.1},      {"APPLOVIN", "load", "loaded", 0.3},
      {"UNITY", "load", "loaded", 0.5},           {"ADMOB", "show", "show-failed", 0.0},
      {"APPLOVIN", "show", "shown, closed", 0.0},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(std::string(w.network) + " " + w.kind);
    const auto* a = Find(model, w.network, w.kind);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->format, "interstitial");
    EXPECT_EQ(a->outcome, w.outcome);
    // Answers are noticed on frames, so a latency can come out somewhat longer than the policy's.
    EXPECT_NEAR(a->latency, w.latency, 0.1);
  }
  EXPECT_EQ(Find(model, "UNITY", "show"), nullptr) << "the order stopped at the backup that showed";

  // The inspector reads what the trace writes: every attempt's request and
  // first answer are lines of the trace, at the attempt's times.
  trace.reset();
  std::vector<nlohmann::json> lines;
  std::ifstream in(tracePath);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  for (const auto& a : model.attempts()) {
    SCOPED_TRACE(inspector::AttemptLine(a));
    // An entry for the order is no request to a network, so it has no request and answer to look
    // up.
    if (a.kind == "order") continue;
    const std::string request = a.kind + "-request";
    // Takes the first event of the outcome: "shown, closed" gives "shown". Without a comma, find
    // returns npos and substr keeps the whole text.
    const std::string answer = a.outcome.substr(0, a.outcome.find(','));
    auto has = [&](const std::string& event, double t) {
      return std::any_of(lines.begin(), lines.end(), [&](const nlohmann::json& j) {
        // Times are matched within 2 ms, not exactly, because the trace has been through text.
        return j["format"] == a.format && j["network"] == a.network && j["event"] == event &&
               std::abs(j["t"].get<double>() - t) < 0.002;
      });
    };
    EXPECT_TRUE(has(request, a.t));
    EXPECT_TRUE(has(answer, a.t + a.latency));
  }

  auto order = model.OrderOf(AdFormat::Interstitial);
  EXPECT_EQ(order[0].network, "ADMOB");
  EXPECT_EQ(order[0].source, inspector::OrderSource::StoredEarlier);
  EXPECT_EQ(order[1].network, "APPLOVIN");
  EXPECT_EQ(order[1].source, inspector::OrderSource::StoredEarlier);
  EXPECT_EQ(order[2].network, "UNITY");
  EXPECT_EQ(order[2].source, inspector::OrderSource::Defaults);
  // A document stored during the run.
  units.settings.ads.Interstitial.Backup2.set("ADMOB");
  order = model.OrderOf(AdFormat::Interstitial);
  EXPECT_EQ(order[2].network, "ADMOB");
  EXPECT_EQ(order[2].source, inspector::OrderSource::DownloadedThisRun);
  model.downloadedThisRun = [] { return false; };  // the loader's word wins over the guess
  EXPECT_EQ(model.OrderOf(AdFormat::Interstitial)[2].source, inspector::OrderSource::StoredEarlier);

  const auto adapters = model.Adapters();
  ASSERT_EQ(adapters.size(), 3u);
  EXPECT_EQ(adapters[2].network, "UNITY");
  // UNITY's ad was loaded but never shown, so it is still ready. ADMOB did not fill and has none.
  EXPECT_TRUE(adapters[2].interstitialReady);
  EXPECT_FALSE(adapters[0].interstitialReady);
  EXPECT_NE(model.ConsentToldTo("APPLOVIN").find("SetHasUserConsent(true)"), std::string::npos);
}

// What each network was told is read from its kit, as its adapter left it at
// its start (purpose 1's digit of the stored consents then), not worked out
// from the consents stored now.
TEST_F(InspectorSandbox, WhatEachNetworkWasToldIsWhatItsKitHolds) {
  struct Case {
    const char* consents;
    const char* applovin;
    const char* unity;
  } cases[] = {
      {"1111111111", "SetHasUserConsent(true), age restricted false, do not sell false",
       "gdpr.consent=true, privacy.useroveragelimit=true"},
      {"0111111111", "SetHasUserConsent(false), age restricted false, do not sell false",
       "gdpr.consent=false, privacy.useroveragelimit=true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.consents);
    engine::ResetRun();
    engine::SharedPrefs::SetString("IABTCF_PurposeConsents", c.consents);
    inspector::Model model;
    StartScene([] {
      auto* settings = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
      settings->ModeAds = AdsSettings::Mode::NoJson;
    });
    ASSERT_TRUE(Until(AllInitialised, 10));
    EXPECT_EQ(model.ConsentToldTo("APPLOVIN"), c.applovin);
    EXPECT_EQ(model.ConsentToldTo("UNITY"), c.unity);
    // Consents stored after the networks started are not what they were told.
    engine::SharedPrefs::SetString("IABTCF_PurposeConsents", c.consents[0] == '1' ? "0000000000" : "1111111111");
    EXPECT_EQ(model.ConsentToldTo("APPLOVIN"), c.applovin);
    EXPECT_EQ(model.ConsentToldTo("UNITY"), c.unity);
  }
}

TEST_F(InspectorSandbox, ASingleSourceTestAdComesFromTheChosenNetworkOnly) {
  inspector::Model model;
  StartScene([] {
    auto* settings = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
    settings->ModeAds = AdsSettings::Mode::NoJson;
    settings->testAds = true;
  });
  ASSERT_TRUE(Until(AllInitialised, 10));
  // UNITY comes last in the default order, so an ad from it shows that the choice overrode the
  // order.
  model.SetSingleSource(AdFormat::Interstitial, "UNITY");
  // Nothing is loaded beforehand: this one request has to bring the ad all the way to being shown.
  model.RequestTestAd(AdFormat::Interstitial);
  ASSERT_TRUE(Until(
      [&] {
        const auto* a = Find(model, "UNITY", "show");
        return a && a->outcome.find("closed") != std::string::npos;
      },
      10));
  // Without the hold, ADMOB would have been tried first and left a failed show, as in the
  // waterfall test.
  EXPECT_EQ(Find(model, "ADMOB", "show"), nullptr);
  EXPECT_EQ(Find(model, "APPLOVIN", "show"), nullptr);
  EXPECT_EQ(model.singleSource(AdFormat::Interstitial), "") << "the hold ends with its request";
  EXPECT_EQ(model.OrderOf(AdFormat::Interstitial)[0].network, "ADMOB") << "the stored order is back";
}

}  // namespace
