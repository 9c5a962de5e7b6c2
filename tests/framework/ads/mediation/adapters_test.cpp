// The three adapters over their sandbox networks: consent by purpose 1, ids
// of the wrong form, every slot raised on the main thread, rewards only for
// ads watched to the end, and the AdMob banner's show and hide.
#include <gtest/gtest.h>

#include <thread>

#include "framework/ads/admob/admob_ads.h"
#include "framework/ads/applovin/applovin.h"
#include "framework/ads/unityads/unity_ads.h"
#include "platform/adkits/applovin_kit.h"
#include "platform/adkits/unity_kit.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/shared_prefs.h"
#include "tests/framework/ads/mediation/ads_fixture.h"

namespace {

using CorvaneGames::Admob::AdmobAds;
using CorvaneGames::AdsManager::AdFormat;
using CorvaneGames::AdsManager::Posision;
using CorvaneGames::Applovin::Applovin;
using CorvaneGames::UnityAds::UnityAds;
namespace Ev = CorvaneGames::AdsManager::AdEventName;

// Adds nothing of its own: StartAds, Ads, Events and the initialized count all come from AdsRun,
// and the subclass only gives these tests their suite name.
class Adapters : public test::AdsRun {};

// The first character alone decides. "10" is consent although a 0 follows, "0111111111" is refusal
// although nine ones follow, and "x1" is refusal because its 1 comes second. A key that was never
// stored and an empty text both read as consent.
TEST_F(Adapters, ConsentIsPurposeOnesDigitAndNoTextAtAllCountsAsConsent) {
  struct Case {
    const char* text;  // nullptr: never stored
    bool consent;
  } cases[] = {{nullptr, true}, {"", true},   {"1", true},           {"1111111111", true},
               {"10", true},    {"0", false}, {"0000000000", false}, {"0111111111", false},
               {"x1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    engine::ResetRun();
    // Clears the text stored by the row before; without this the nullptr row could find an old key
    // and would not test absence.
    engine::SharedPrefs::DeleteAll();
    if (c.text) engine::SharedPrefs::SetString("IABTCF_PurposeConsents", c.text);
    // The text has to be stored before this point, because the adapters start here and the checks
    // follow without a frame being run. No settings object or manager is made, so the two adapters
    // must pass consent on by themselves.
    StartScene([] {
      auto* go = engine::GameObject::Create("adapters");
      go->AddComponent<Applovin>();
      go->AddComponent<UnityAds>();
    });
    EXPECT_EQ(engine::adkits::max::MaxSdk::HasUserConsent(), c.consent);
    // These two flags, and the Unity over-age value below, are expected to be the same in every
    // row: they do not follow the consent text.
    EXPECT_FALSE(engine::adkits::max::MaxSdk::IsAgeRestrictedUser());
    EXPECT_FALSE(engine::adkits::max::MaxSdk::IsDoNotSell());
    EXPECT_EQ(engine::adkits::unity::Advertisement::MetaDataValue("gdpr", "consent"), c.consent ? "true" : "false");
    EXPECT_EQ(engine::adkits::unity::Advertisement::MetaDataValue("privacy", "useroveragelimit"), "true");
    EXPECT_EQ(AdsManager::ConsentGiven(), c.consent);
  }
}

// The checks look only at the network named in the row. Another network may fail or fill in the
// same format without affecting the result.
TEST_F(Adapters, AnIdOfTheWrongFormNeverLoadsWhateverThePolicySays) {
  struct Case {
    const char* name;
    std::function<void(AdsSettings&)> configure;
    AdFormat format;
    const char* network;
    const char* error;  // a piece of the failure the trace shows
  } cases[] = {
      {"the shipped AdMob banner default", [](AdsSettings& s) { s.testAds = false; }, AdFormat::Banner, "ADMOB",
       "code 1: Invalid request"},
      {"an empty AdMob interstitial", [](AdsSettings& s) { s.testAds = false, s.Admob.interstitialId = ""; },
       AdFormat::Interstitial, "ADMOB", "code 1: Invalid request"},
      {"an empty AppLovin interstitial", [](AdsSettings& s) { s.Applovin.interstitialId = ""; }, AdFormat::Interstitial,
       "APPLOVIN", "code -5001"},
      {"a short AppLovin SDK key", [](AdsSettings& s) { s.Applovin.sdkKey = "abc"; }, AdFormat::Rewarded, "APPLOVIN",
       "Invalid SDK key"},
      {"an empty Unity placement", [](AdsSettings& s) { s.UnityAds.interstitialId = ""; }, AdFormat::Interstitial,
       "UNITY", "INVALID_ARGUMENT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ResetRun();
    // The event record belongs to the fixture and spans all rows. A fill by APPLOVIN left from the
    // AdMob interstitial row, for example, would break the AppLovin interstitial row, which
    // demands that this network loaded nothing.
    ClearEvents();
    ASSERT_TRUE(StartAds(c.configure));
    test::SlotCounter slots;
    if (c.format == AdFormat::Banner) Ads().LoadBanner(Posision::TOP);
    if (c.format == AdFormat::Interstitial) Ads().LoadInterstitial();
    if (c.format == AdFormat::Rewarded) Ads().LoadReward();
    Seconds(0.5);
    bool failed = false;
    // Several networks can fail in one row, so the whole list is searched for one event that has
    // both the right network and the error text somewhere in its detail.
    for (const auto& e : Events(c.format, Ev::kLoadFailed))
      failed = failed || (e.network == c.network && e.detail.find(c.error) != std::string::npos);
    EXPECT_TRUE(failed);
    for (const auto& e : Events(c.format, Ev::kLoaded)) EXPECT_NE(e.network, c.network);
    if (c.format == AdFormat::Banner) {
      // One LoadBanner call through the manager is expected to raise the condition slot three
      // times here; a single load made directly on the AdMob adapter, further down, raises it
      // once.
      EXPECT_EQ(slots.bannerCondition, 3) << "a failed banner load still reports";
    }
  }
}

TEST_F(Adapters, EverySlotIsRaisedOnTheMainThread) {
  std::vector<std::thread::id> threads;
  auto& cb = AdsManager::CallBack;
  auto record = [&threads] { threads.push_back(std::this_thread::get_id()); };
  // Added before StartAds, which waits for initialization; a handler added afterwards would miss
  // those raises. The other slots are hooked once the manager is up.
  cb.OnInitailizeComplete.Add(record);
  ASSERT_TRUE(StartAds([](AdsSettings& s) { s.settings.useTimeInterstitial = true; }));
  for (engine::Event<>* slot :
       {&cb.Reward.OnClosed, &cb.Reward.OnFailedLoad, &cb.Reward.OnLoaded, &cb.Reward.OnFailedShow, &cb.Reward.OnEarned,
        &cb.Reward.OnFailedShowBackup, &cb.Interstitial.OnClosed, &cb.Interstitial.OnFailedShow,
        &cb.Banner.OnFailedShow, &cb.Banner.OnBannerCondition, &cb.Banner.OnDestroy})
    slot->Add(record);
  Ads().ShowReward();  // nothing loaded: the order runs out
  // The loads overlap and get half a second to answer. Each full-screen ad then has 2.5 seconds to
  // run and close before the next step, so that the closing slots are raised within the test too.
  Ads().LoadReward();
  Ads().LoadInterstitial();
  Ads().LoadBanner(Posision::BOTTOM);
  Seconds(0.5);
  Ads().ShowReward();
  Seconds(2.5);
  Ads().ShowInterstitial();
  Seconds(2.5);
  Ads().DestroyBanner();
  Frames(2);
  // Guards the loop below, which would pass without checking anything if no slot had been raised.
  EXPECT_GE(threads.size(), 15u);
  for (const auto& t : threads) EXPECT_EQ(t, mainThread);
}

// Both runs differ only in the "show" policy. Closing is reported either way; "complete" puts
// Reward.OnEarned ahead of it, while "skip" leaves Reward.OnClosed alone.
TEST_F(Adapters, AnAppLovinRewardIsEarnedOnlyByWatchingToTheEnd) {
  for (const char* show : {"complete", "skip"}) {
    SCOPED_TRACE(show);
    engine::ResetRun();
    Use(std::string(R"({"networks": {"APPLOVIN": {"rewarded": {"show": ")") + show + "\"}}}}");
    // Puts AppLovin first in the reward order, so that the manager's load and show reach the
    // network whose policy was just set.
    engine::Prefs::SetString("Reward Fisrt", "APPLOVIN");
    ASSERT_TRUE(StartAds());
    Ads().LoadReward();
    Seconds(0.5);
    // Made after the load has answered, which keeps Reward.OnLoaded out of the recorded order; the
    // expected lists therefore begin with what the show raises.
    test::SlotCounter slots;
    Ads().ShowReward();
    Seconds(2.5);
    const bool watched = std::string(show) == "complete";
    const std::vector<std::string> expected = watched ? std::vector<std::string>{"Reward.OnEarned", "Reward.OnClosed"}
                                                      : std::vector<std::string>{"Reward.OnClosed"};
    EXPECT_EQ(slots.order, expected);
  }
}

TEST_F(Adapters, UnityRaisesEarnedThenClosedAndItsInterstitialLoadCountsAsARewardLoad) {
  Use(R"({"networks": {"UNITY": {"rewarded": {"show": "complete"}, "interstitial": {"show": "skip"}}}})");
  engine::Prefs::SetString("Reward Fisrt", "UNITY");
  engine::Prefs::SetString("Interstitial Fisrt", "UNITY");
  ASSERT_TRUE(StartAds());
  EXPECT_TRUE(engine::adkits::unity::Advertisement::testMode());
  test::SlotCounter slots;
  // The loads in this test go straight to the Unity adapter, so no other network takes part in
  // them. The shows go through the manager, which is why both orders were set to UNITY above.
  UnityAds::instance->LoadInterstitial();
  Seconds(0.5);
  EXPECT_EQ(slots.order, std::vector<std::string>{"Reward.OnLoaded"});
  Ads().ShowInterstitial();
  Seconds(2.5);
  UnityAds::instance->LoadReward();
  Seconds(0.5);
  Ads().ShowReward();
  Seconds(2.5);
  // The list grows over the whole test and is compared entire. The interstitial contributes
  // Reward.OnLoaded and Interstitial.OnClosed, and the rewarded ad the last three names. A
  // missing, extra or swapped raise fails.
  EXPECT_EQ(slots.order, (std::vector<std::string>{"Reward.OnLoaded", "Interstitial.OnClosed", "Reward.OnLoaded",
                                                   "Reward.OnEarned", "Reward.OnClosed"}));
}

TEST_F(Adapters, TheAdmobBannerStaysHiddenAfterLoadingUntilTheOrderShowsIt) {
  // No-ads mode keeps StartAds from bringing up the networks, so the AdMob adapter added by hand
  // below is the one under test.
  engine::Prefs::SetString("NoAdsMode server", "true");
  ASSERT_TRUE(StartAds());
  auto* admob = Ads().gameObject().AddComponent<AdmobAds>();
  EXPECT_EQ(admob->_Banner, admob->idBannerTest) << "test mode uses the published test units";
  test::SlotCounter slots;
  engine::LogCapture log;
  admob->LoadBanner(Posision::BOTTOM);
  Seconds(0.5);
  ASSERT_TRUE(admob->bannerView);
  // Loading creates the view and reports the banner condition, but the view must stay invisible
  // until ShowBanner is called.
  EXPECT_FALSE(admob->bannerView->visible());
  EXPECT_EQ(slots.bannerCondition, 1);
  admob->ShowBanner();
  admob->ShowBanner();
  EXPECT_TRUE(admob->bannerView->visible());
  int warnings = 0;
  for (const auto& l : log.lines()) warnings += l.text == "Show Banner Admob" && l.level == engine::LogLevel::Warning;
  EXPECT_EQ(warnings, 1) << "a second show does nothing";
  admob->HideBanner();
  EXPECT_FALSE(admob->bannerView->visible());
  admob->ShowBanner();
  EXPECT_TRUE(admob->bannerView->visible());
  // The second call finds no banner and must raise nothing, so the destroy count stays at one. The
  // show that follows has nothing to display either and is reported as a failed show.
  admob->DestroyBanner();
  admob->DestroyBanner();
  EXPECT_EQ(slots.bannerDestroy, 1);
  admob->ShowBanner();
  EXPECT_EQ(slots.bannerFailedShow, 1);
}

// Two loads in flight: the older one answers last, with a failure. What the
// newer one brought must stay ready to show, on every network.
TEST_F(Adapters, ALateLoadFailureLeavesTheNewerFullScreenAdReady) {
  using CorvaneGames::AdsManager::AdapterState;
  using CorvaneGames::AdsManager::AdNetwork;
  struct Case {
    const char* network;
    const char* format;  // the policy's member
  } cases[] = {
      {"ADMOB", "interstitial"}, {"ADMOB", "rewarded"},     {"APPLOVIN", "interstitial"},
      {"APPLOVIN", "rewarded"},  {"UNITY", "interstitial"}, {"UNITY", "rewarded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " " + c.format);
    engine::ResetRun();
    ClearEvents();
    ASSERT_TRUE(StartAds());
    const std::string net = c.network;
    // The three instances have different pointer types, so the casts give the conditional
    // expression one common type. The rest of the test can then drive any network through
    // AdNetwork.
    AdNetwork* adapter = net == "ADMOB"      ? static_cast<AdNetwork*>(AdmobAds::instance.get())
                         : net == "APPLOVIN" ? static_cast<AdNetwork*>(Applovin::instance.get())
                                             : static_cast<AdNetwork*>(UnityAds::instance.get());
    ASSERT_NE(adapter, nullptr);
    const bool rewarded = std::string(c.format) == "rewarded";
    auto load = [&] { rewarded ? adapter->LoadReward() : adapter->LoadInterstitial(); };
    auto ready = [&] {
      const AdapterState s = adapter->State();
      return rewarded ? s.rewardedReady : s.interstitialReady;
    };
    // Wraps one policy member in its network and format: for UNITY and rewarded it yields
    // {"networks": {"UNITY": {"rewarded": member}}}.
    auto policy = [&](const char* member) {
      return R"({"networks": {")" + net + R"(": {")" + c.format + R"(": )" + member + "}}}";
    };
    // The test relies on a request keeping the policy in force when it was made. The first is to
    // fail after 1.0 second and the second to fill after 0.2, so the check at 0.5 falls between
    // the answers and the one at 1.5 after both.
    Use(policy(R"({"fill": "never", "latency": 1.0})"));
    load();
    Use(policy(R"({"fill": "always", "latency": 0.2})"));
    load();
    Seconds(0.5);
    ASSERT_TRUE(ready()) << "the newer request filled";
    Seconds(1.0);
    bool failed = false;
    for (const auto& e : Events(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial, Ev::kLoadFailed))
      failed = failed || e.network == net;
    // Without this, the last check could pass merely because the older failure had not arrived
    // yet.
    ASSERT_TRUE(failed) << "the older request has answered";
    EXPECT_TRUE(ready());
  }
}

// Two AdMob loads in flight that both fill, answering in either order: the
// ad of the later request is the one held, and the other is destroyed, not
// left behind (an older answer arriving last used to replace the newer ad).
TEST_F(Adapters, OfTwoAdMobLoadsThatBothFillTheLaterRequestsAdIsKept) {
  struct Case {
    const char* format;  // the policy's member
    double olderLatency, newerLatency;
  } cases[] = {{"interstitial", 1.0, 0.2}, {"interstitial", 0.2, 1.0}, {"rewarded", 1.0, 0.2}, {"rewarded", 0.2, 1.0}};
  for (const Case& c : cases) {
    const bool rewarded = std::string(c.format) == "rewarded";
    SCOPED_TRACE(std::string(c.format) + (c.olderLatency > c.newerLatency ? ", older last" : ", older first"));
    engine::ResetRun();
    ClearEvents();
    ASSERT_TRUE(StartAds());
    AdmobAds* admob = AdmobAds::instance.get();
    ASSERT_NE(admob, nullptr);
    auto policy = [&](double latency) {
      return R"({"networks": {"ADMOB": {")" + std::string(c.format) + R"(": {"fill": "always", "latency": )" +
             std::to_string(latency) + "}}}}";
    };
    auto load = [&] { rewarded ? admob->LoadReward() : admob->LoadInterstitial(); };
    // The explicit return type lets the rewarded and the interstitial member come back as the same
    // base pointer, so that one set of checks serves both formats.
    auto held = [&]() -> std::shared_ptr<engine::adkits::admob::FullScreenAdBase> {
      if (rewarded) return admob->rewardedAd;
      return admob->interstitial;
    };
    Use(policy(c.olderLatency));
    load();
    Use(policy(c.newerLatency));
    load();
    Seconds(0.5);
    // This shared pointer keeps the first ad's object alive even if the adapter lets go of it, so
    // it can still be asked below whether it was destroyed.
    const auto first = held();
    ASSERT_NE(first, nullptr) << "the quicker request filled";
    Seconds(1.0);
    // Both requests must have filled; with a single fill the comparison below would say nothing
    // about which ad wins.
    ASSERT_EQ(Events(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial, Ev::kLoaded).size(), 2u);
    const auto kept = held();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->CanShowAd());
    // With latencies 1.0 and 0.2 the ad seen at half a second is the newer one and must still be
    // held. With 0.2 and 1.0 it is the older one, which must have been replaced and no longer be
    // showable.
    if (c.olderLatency > c.newerLatency) {
      EXPECT_EQ(kept, first) << "the older answer, arriving last, replaced the newer ad";
    } else {
      EXPECT_NE(kept, first) << "the newer answer did not replace the older ad";
      EXPECT_FALSE(first->CanShowAd()) << "the replaced ad was left behind undestroyed";
    }
  }
}

// Two AppLovin banner loads in flight: the newer fills, the older fails after
// it. The banner on screen is still loaded: it hides and goes when asked (it
// used to read as not loaded, so neither hide nor destroy reached it).
TEST_F(Adapters, ALateAppLovinBannerFailureLeavesTheLoadedBannerInHand) {
  ASSERT_TRUE(StartAds());
  Applovin* applovin = Applovin::instance.get();
  ASSERT_NE(applovin, nullptr);
  test::SlotCounter slots;
  Use(R"({"networks": {"APPLOVIN": {"banner": {"fill": "never", "latency": 1.0}}}})");
  applovin->LoadBanner(Posision::BOTTOM);
  Use(R"({"networks": {"APPLOVIN": {"banner": {"fill": "always", "latency": 0.2}}}})");
  applovin->LoadBanner(Posision::BOTTOM);
  // Long enough for both answers: the fill after 0.2 seconds and the failure after 1.0.
  Seconds(1.5);
  ASSERT_EQ(Events(AdFormat::Banner, Ev::kLoadFailed).size(), 1u) << "the older request has answered";
  EXPECT_TRUE(applovin->State().bannerLoaded);
  // The state flags and the destroy count together show that show, hide and destroy each still
  // reach the banner after the late failure.
  applovin->ShowBanner();
  EXPECT_TRUE(applovin->State().bannerShown);
  applovin->HideBanner();
  EXPECT_FALSE(applovin->State().bannerShown);
  applovin->DestroyBanner();
  EXPECT_EQ(slots.bannerDestroy, 1);
  EXPECT_FALSE(applovin->State().bannerLoaded);
}

TEST_F(Adapters, ABannerPositionThatIsNeitherTopNorBottomLoadsAndReportsNothing) {
  ASSERT_TRUE(StartAds());
  test::SlotCounter slots;
  // The cast makes a value that is neither TOP nor BOTTOM. The missing load request shows that the
  // call ends before any network is asked, and not that a network turned it down.
  Ads().LoadBanner(static_cast<Posision>(5));
  Seconds(0.5);
  EXPECT_EQ(slots.total(), 0);
  EXPECT_TRUE(Events(AdFormat::Banner, Ev::kLoadRequest).empty());
}

TEST_F(Adapters, EachNetworkLogsItsInitializationAsItsKitAnswers) {
  engine::LogCapture log;
  ASSERT_TRUE(StartAds());
  EXPECT_TRUE(log.Contains("Sukses Initialize ADMOB", engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("MAX SDK Initialized", engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("Unity Ads initialization complete.", engine::LogLevel::Info));
  EXPECT_EQ(initialized, 3);

  engine::ResetRun();
  // A second capture, begun after the first run, so the failure text is looked for among the
  // second run's lines.
  engine::LogCapture failed;
  ASSERT_TRUE(StartAds([](AdsSettings& s) { s.UnityAds.GameId = "12ab"; }));
  Seconds(0.5);
  // Two and not five: the count has to start again with the second run, in which only the network
  // given the bad game id stays uninitialized.
  EXPECT_EQ(initialized, 2);
  EXPECT_TRUE(failed.ContainsText("Unity Ads Initialization Failed: INVALID_ARGUMENT - "));
}

}  // namespace
