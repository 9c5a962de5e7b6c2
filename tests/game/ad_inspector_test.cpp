// The ad inspector's model, not its pixels: attempts built from the ad event
// stream (outcomes, latencies, the last 50), the order's source, and a format
// held to one network until its request has run its course.
#include "game/scenes/ad_inspector.h"

#include <gtest/gtest.h>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/server_units.h"
#include "game/scenes/ad_inspector_model.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/standard_hooks.h"
#include "tests/support/headless.h"
#include "tests/support/local_http.h"

using CorvaneGames::AdsManager::AdEvents;
using CorvaneGames::AdsManager::AdFormat;
using engine::Prefs;

namespace {

// Every test starts in an empty scene with the standard hooks installed. Events go through the
// static AdEvents, so a model made inside a test hears them without being handed anything.
class InspectorModel : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    engine::InstallStandardHooks();
    StartScene([] {});
  }
  // `after` is the time that passes before the event is recorded, so on an answer it becomes the
  // latency of the attempt; at 0 no time passes.
  static void Event(AdFormat f, const char* network, const char* event, double after = 0) {
    if (after > 0) Seconds(after);
    AdEvents::Record(f, network, event);
  }
};

TEST_F(InspectorModel, AWaterfallBecomesAttemptsWithOutcomesAndLatencies) {
  // Events before the inspector existed are picked up from the recent ones.
  Event(AdFormat::Interstitial, "ADMOB", "load-request");
  inspector::Model model;
  Event(AdFormat::Interstitial, "ADMOB", "load-failed", 0.5);
  Event(AdFormat::Interstitial, "APPLOVIN", "load-request");
  Event(AdFormat::Interstitial, "APPLOVIN", "loaded", 0.25);
  Event(AdFormat::Interstitial, "APPLOVIN", "show-request");
  Event(AdFormat::Interstitial, "APPLOVIN", "shown", 0.1);
  // The close comes 2 s after "shown", yet the row below wants 0.1: the first answer fixes the
  // latency, and a later one only adds to the outcome.
  Event(AdFormat::Interstitial, "APPLOVIN", "closed", 2);
  Event(AdFormat::Rewarded, "UNITY", "show-request");
  Event(AdFormat::Rewarded, "UNITY", "show-failed", 1);
  // An exhausted order has no network and no request before it, so it forms a row of its own with
  // latency 0.
  AdEvents::Record(AdFormat::Rewarded, "", "order-exhausted");

  struct Row {
    const char* format;
    const char* network;
    const char* kind;
    const char* outcome;
    double latency;
  };
  const Row want[] = {
      {"interstitial", "ADMOB", "load", "load-failed", 0.5},
      {"interstitial", "APPLOVIN", "load", "loaded", 0.25},
      {"interstitial", "APPLOVIN", "show", "shown, closed", 0.1},
      {"rewarded", "UNITY", "show", "show-failed", 1.0},
      {"rewarded", "", "order", "order-exhausted", 0},
  };
  // The sizes must agree before the loop, which uses one index for both lists.
  const auto& got = model.attempts();
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].format, want[i].format);
    EXPECT_EQ(got[i].network, want[i].network);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].outcome, want[i].outcome);
    EXPECT_NEAR(got[i].latency, want[i].latency, 0.02);
  }
  // ADMOB's 0.5 s wait lies between these two requests, so their times must differ strictly.
  EXPECT_LT(got[0].t, got[1].t);
  // The line shows one decimal, so the wait of about 0.25 s reads 0.3.
  EXPECT_EQ(inspector::AttemptLine(got[1]).find("APPLOVIN  load: loaded  (0.3 s)") != std::string::npos, true)
      << inspector::AttemptLine(got[1]);
}

TEST_F(InspectorModel, AnAnswerWaitsForItsOwnNetworkAndOnlyTheLastFiftyStay) {
  inspector::Model model;
  // Two requests of one format are open at once, so UNITY's answer has to be matched by network
  // and not go to the oldest open attempt.
  Event(AdFormat::Banner, "ADMOB", "load-request");
  Event(AdFormat::Banner, "UNITY", "load-request");
  Event(AdFormat::Banner, "UNITY", "loaded", 0.1);
  ASSERT_EQ(model.attempts().size(), 2u);
  EXPECT_EQ(model.attempts()[0].outcome, "pending");
  // A negative latency marks an attempt still without an answer; 0 would look like an instant one.
  EXPECT_LT(model.attempts()[0].latency, 0);
  EXPECT_EQ(model.attempts()[1].outcome, "loaded");

  // With the two banners this makes 62 attempts; at a limit of fifty the oldest 12 go, both
  // banners among them, so the front is a rewarded one.
  for (int i = 0; i < 60; ++i) Event(AdFormat::Rewarded, i % 2 ? "APPLOVIN" : "UNITY", "load-request");
  ASSERT_EQ(model.attempts().size(), inspector::Model::kMaxAttempts);
  EXPECT_EQ(model.attempts().front().format, "rewarded");
  // A network's own consent report is what it was told, not an attempt.
  AdEvents::RecordNetwork("APPLOVIN", "consent", "hasUserConsent=true");
  EXPECT_EQ(model.ConsentToldTo("APPLOVIN"), "hasUserConsent=true");
  // A network that has reported nothing gives an empty string.
  EXPECT_EQ(model.ConsentToldTo("UNITY"), "");
  EXPECT_EQ(model.attempts().size(), inspector::Model::kMaxAttempts);
}

TEST_F(InspectorModel, ASingleSourceHoldsTheStoredOrderUntilTheRequestHasRunItsCourse) {
  const ServerUnits units;
  auto& inters = units.settings.ads.Interstitial;
  // One key with a value and two without: ending the hold must write the first back and remove the
  // others.
  inters.First.set("APPLOVIN");  // Backup1 and Backup2 were never stored
  inspector::Model model;
  model.SetSingleSource(AdFormat::Interstitial, "UNITY");
  EXPECT_EQ(model.singleSource(AdFormat::Interstitial), "UNITY");
  EXPECT_EQ(model.singleSource(AdFormat::Banner), "");
  for (const auto* key : {&inters.First, &inters.Backup1, &inters.Backup2}) EXPECT_EQ(key->get(), "UNITY");

  // Another format's end changes nothing; this format's close puts the order back.
  Event(AdFormat::Rewarded, "UNITY", "closed");
  // Backup2 had no value before, so finding UNITY here shows that the hold is still on.
  EXPECT_EQ(inters.Backup2.get(), "UNITY");
  Event(AdFormat::Interstitial, "UNITY", "show-failed");
  EXPECT_EQ(inters.Backup2.get(), "UNITY") << "a failed step of the held order moves on to the same network";
  Event(AdFormat::Interstitial, "UNITY", "closed");
  EXPECT_EQ(model.singleSource(AdFormat::Interstitial), "");
  EXPECT_EQ(inters.First.get(), "APPLOVIN");
  // HasKey tells a removed key from one that was stored again with some value, which get() alone
  // may not.
  EXPECT_FALSE(Prefs::HasKey(inters.Backup1.key()));
  EXPECT_FALSE(Prefs::HasKey(inters.Backup2.key()));

  // An exhausted order ends the hold too, and so does the inspector going away.
  model.SetSingleSource(AdFormat::Banner, "ADMOB");
  AdEvents::Record(AdFormat::Banner, "", "order-exhausted");
  EXPECT_FALSE(Prefs::HasKey(units.settings.ads.Banner.First.key()));
  {
    // The inner scope destroys this model while its hold is on, so its destructor has to put the
    // order back.
    inspector::Model shortLived;
    shortLived.SetSingleSource(AdFormat::Rewarded, "APPLOVIN");
    EXPECT_EQ(units.settings.ads.Reward.First.get(), "APPLOVIN");
  }
  EXPECT_FALSE(Prefs::HasKey(units.settings.ads.Reward.First.key()));
}

// Where the order came from is the loader's word: a document downloaded and
// stored in this run counts as downloaded even when it repeats what an earlier
// run stored (the stored texts alone would say "stored by an earlier run"); a
// download that failed leaves the earlier run's values where they came from.
TEST_F(InspectorModel, TheOrderReadsDownloadedThisRunOnceTheLoaderHasStoredADocument) {
  const std::string document =
      R"({"Settings": {"Ads": {"Interstitial": {"First": "UNITY", "Backup1": "ADMOB", "Backup2": "APPLOVIN"}}}})";
  struct Case {
    const char* name;
    int status;
    inspector::OrderSource source;
  } cases[] = {
      {"the earlier run's document again", 200, inspector::OrderSource::DownloadedThisRun},
      {"no document this run", 404, inspector::OrderSource::StoredEarlier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ResetRun();
    Prefs::DeleteAll();
    const ServerUnits units;
    units.settings.ads.Interstitial.First.set("UNITY");
    units.settings.ads.Interstitial.Backup1.set("ADMOB");
    units.settings.ads.Interstitial.Backup2.set("APPLOVIN");
    test::LocalHttp http;
    ASSERT_TRUE(http.running());
    http.Serve("/config.json", {c.status, document, "application/json"});
    AdInspector* overlay = nullptr;
    AdsSettings* settings = nullptr;
    StartScene([&] {
      overlay = AdInspector::Ensure();
      settings = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
      settings->jsonFileURL = http.Url("/config.json");
    });
    ASSERT_NE(overlay, nullptr);
    bool ended = false;
    settings->OnEndLoading.Add([&ended] { ended = true; });
    ASSERT_TRUE(test::PumpUntil([&ended] { return ended; }, 20));
    for (const auto& step : overlay->model().OrderOf(AdFormat::Interstitial)) EXPECT_EQ(step.source, c.source);
    http.Release();
  }
}

TEST_F(InspectorModel, TheOverlayOpensWithF9AndShowsTheModel) {
  AdInspector* overlay = AdInspector::Ensure();
  EXPECT_EQ(AdInspector::Ensure(), overlay);
  EXPECT_FALSE(overlay->visible());
  engine::Input::QueueKeyDown(engine::Key::F9);
  // The press gets a frame of its own before the release is queued, so that the two are not taken
  // in together.
  Frames(1);
  engine::Input::QueueKeyUp(engine::Key::F9);
  Frames(1);
  EXPECT_TRUE(overlay->visible());
  Event(AdFormat::Banner, "ADMOB", "load-request");
  Seconds(0.5);
  EXPECT_NE(inspector::GatesText(overlay->model()).find("banner gate"), std::string::npos);
  auto* attempts = engine::GameObject::Find("Attempts 0");
  ASSERT_NE(attempts, nullptr);
  EXPECT_NE(attempts->GetComponent<engine::Text>()->text().find("banner  ADMOB  load: pending"), std::string::npos);
  // It lives across scene loads.
  engine::SceneManager::Register(1, "Other", [] {});
  engine::SceneManager::LoadScene(1);
  Frames(2);
  // The same object must have survived the load, since the raw pointer is used again below.
  EXPECT_EQ(AdInspector::instance.get(), overlay);
  AdInspector::Toggle();
  EXPECT_FALSE(overlay->visible());
}

}  // namespace
