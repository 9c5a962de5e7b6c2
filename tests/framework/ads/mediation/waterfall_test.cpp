// The network order of each format over the sandbox networks: the first
// network shows, a failure moves on to the next, and a used-up order ends as
// its format says; one show per load; no-ads mode reaches nothing.
#include <gtest/gtest.h>

#include "framework/ads/admob/admob_ads.h"
#include "framework/ads/applovin/applovin.h"
#include "framework/ads/unityads/unity_ads.h"
#include "platform/prefs/prefs.h"
#include "tests/framework/ads/mediation/ads_fixture.h"

namespace {

using CorvaneGames::AdsManager::AdFormat;
using CorvaneGames::AdsManager::Posision;
namespace Ev = CorvaneGames::AdsManager::AdEventName;

class Waterfall : public test::AdsRun {
 protected:
  // Loads `format` everywhere and shows it through the order (a banner shows
  // itself once the three networks have answered its load).
  void LoadAndShow(AdFormat format) {
    // The banner has no show call here: its third load report starts the order.
    if (format == AdFormat::Banner) {
      Ads().LoadBanner(Posision::BOTTOM);
      Seconds(0.5);
      return;
    }
    if (format == AdFormat::Interstitial) {
      Ads().LoadInterstitial();
      // Gives the networks time to answer the load; a show asked at once would find nothing ready
      // and run through the order.
      Seconds(0.5);
      Ads().ShowInterstitial();
    } else {
      Ads().LoadReward();
      Seconds(0.5);
      Ads().ShowReward();
    }
    // Long enough for failures to pass from network to network, but shorter than the 2 s viewing,
    // so an ad shown here is still open on return.
    Seconds(0.2);
  }
};

// One row of the table. The list asked also holds the networks that failed before the one shown:
// with ADMOB never filling, asked is ADMOB, APPLOVIN and shown is APPLOVIN.
struct WaterfallCase {
  const char* name;
  AdFormat format;
  const char* key;                 // the format's member in the policy
  std::vector<const char*> never;  // networks that never fill it
  std::vector<std::string> asked;  // networks asked to show, in order
  std::string shown;               // "" when none could
};

// gtest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const WaterfallCase& c, std::ostream* os) { *os << c.name; }

class WaterfallCases : public Waterfall, public ::testing::WithParamInterface<WaterfallCase> {};

TEST_P(WaterfallCases, TheOrderMovesOnOnlyWhileNetworksCannotShow) {
  const WaterfallCase& c = GetParam();
  // With never = {"ADMOB", "APPLOVIN"} and key "rewarded" this gives {"networks": {"ADMOB":
  // {"rewarded": {"fill": "never"}}, "APPLOVIN": {"rewarded": {"fill": "never"}}}}. The comma goes
  // before each entry but the first, and an empty list leaves an empty object.
  std::string policy = R"({"networks": {)";
  for (size_t i = 0; i < c.never.size(); ++i)
    policy += std::string(i ? "," : "") + "\"" + c.never[i] + "\": {\"" + c.key + "\": {\"fill\": \"never\"}}";
  policy += "}}";
  // Set before the adapters start, so that they load under this policy from the beginning.
  Use(policy);
  engine::LogCapture log;
  ASSERT_TRUE(StartAds());
  // Hooked after the start, so the counts hold only what the load and the show below cause.
  test::SlotCounter slots;
  LoadAndShow(c.format);
  EXPECT_EQ(Networks(c.format, Ev::kShowRequest), c.asked);
  const auto shown = Networks(c.format, Ev::kShown);
  // An empty name stands for no show at all, so it must become an empty list and not a list with
  // one empty string.
  EXPECT_EQ(shown, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
  Seconds(2.5);  // a headless viewer watches for 2 s
  const bool exhausted = c.shown.empty();
  EXPECT_EQ(Events(c.format, Ev::kOrderExhausted).size(), exhausted ? 1u : 0u);
  // A used-up order ends differently by format: an interstitial only logs a line and raises no
  // close, while a rewarded ad raises OnFailedLoad and gives no reward.
  switch (c.format) {
    case AdFormat::Interstitial:
      EXPECT_EQ(log.Contains("End Ads Interstitial", engine::LogLevel::Info), exhausted);
      EXPECT_EQ(slots.intersClosed, exhausted ? 0 : 1);
      break;
    case AdFormat::Rewarded:
      EXPECT_EQ(slots.rewardFailedLoad, exhausted ? 1 : 0);
      EXPECT_EQ(slots.rewardEarned, exhausted ? 0 : 1);
      EXPECT_EQ(slots.rewardClosed, exhausted ? 0 : 1);
      break;
    case AdFormat::Banner:
      // Failed loads report as well, so the count is three in each banner row, whichever network
      // fills.
      EXPECT_EQ(slots.bannerCondition, 3) << "one load report per network";
      break;
  }
}

// The last argument names each test after its row; gtest needs these names unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Formats, WaterfallCases,
    ::testing::Values(
        WaterfallCase{"InterstitialFirstFills", AdFormat::Interstitial, "interstitial", {}, {"ADMOB"}, "ADMOB"},
        WaterfallCase{"InterstitialBackup1Fills",
                      AdFormat::Interstitial,
                      "interstitial",
                      {"ADMOB"},
                      {"ADMOB", "APPLOVIN"},
                      "APPLOVIN"},
        WaterfallCase{"InterstitialNoneFills",
                      AdFormat::Interstitial,
                      "interstitial",
                      {"ADMOB", "APPLOVIN", "UNITY"},
                      {"ADMOB", "APPLOVIN", "UNITY"},
                      ""},
        WaterfallCase{"RewardedFirstFills", AdFormat::Rewarded, "rewarded", {}, {"ADMOB"}, "ADMOB"},
        WaterfallCase{
            "RewardedBackup1Fills", AdFormat::Rewarded, "rewarded", {"ADMOB"}, {"ADMOB", "APPLOVIN"}, "APPLOVIN"},
        WaterfallCase{"RewardedBackup2Fills",
                      AdFormat::Rewarded,
                      "rewarded",
                      {"ADMOB", "APPLOVIN"},
                      {"ADMOB", "APPLOVIN", "UNITY"},
                      "UNITY"},
        WaterfallCase{"RewardedNoneFills",
                      AdFormat::Rewarded,
                      "rewarded",
                      {"ADMOB", "APPLOVIN", "UNITY"},
                      {"ADMOB", "APPLOVIN", "UNITY"},
                      ""},
        WaterfallCase{"BannerFirstFills", AdFormat::Banner, "banner", {}, {"ADMOB"}, "ADMOB"},
        WaterfallCase{"BannerBackup1Fills", AdFormat::Banner, "banner", {"ADMOB"}, {"ADMOB", "APPLOVIN"}, "APPLOVIN"},
        WaterfallCase{"BannerNoneFills",
                      AdFormat::Banner,
                      "banner",
                      {"ADMOB", "APPLOVIN", "UNITY"},
                      {"ADMOB", "APPLOVIN", "UNITY"},
                      ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Waterfall, TenShowsAfterOneLoadStartOneOrderAndTheNextLoadAllowsOneMore) {
  ASSERT_TRUE(StartAds());
  Ads().LoadInterstitial();
  Seconds(0.5);
  // The first call uses up the load; the other nine come while it is spent and start no second
  // order.
  for (int i = 0; i < 10; ++i) Ads().ShowInterstitial();
  EXPECT_EQ(Networks(AdFormat::Interstitial, Ev::kShowRequest), std::vector<std::string>{"ADMOB"});
  Seconds(2.5);
  // The ad has closed by now, yet the show is still refused, since only a load request clears the
  // flag.
  Ads().ShowInterstitial();
  EXPECT_EQ(Events(AdFormat::Interstitial, Ev::kShowRequest).size(), 1u) << "closing is not loading";
  Ads().LoadInterstitial();
  Seconds(0.5);
  for (int i = 0; i < 10; ++i) Ads().ShowInterstitial();
  EXPECT_EQ(Events(AdFormat::Interstitial, Ev::kShowRequest).size(), 2u);
  // The show request is recorded at once, but the shown event needs some frames to arrive.
  Frames(2);
  EXPECT_EQ(Events(AdFormat::Interstitial, Ev::kShown).size(), 2u);
}

TEST_F(Waterfall, ANewManagerMayStartOneShowBeforeAnyLoad) {
  ASSERT_TRUE(StartAds());
  // With nothing loaded each network fails in turn, so one order asks all three. The second call
  // is refused; otherwise the list would hold six names.
  Ads().ShowInterstitial();
  Ads().ShowInterstitial();
  Seconds(0.2);
  EXPECT_EQ(Networks(AdFormat::Interstitial, Ev::kShowRequest),
            (std::vector<std::string>{"ADMOB", "APPLOVIN", "UNITY"}));
}

TEST_F(Waterfall, AnInterstitialLoadAskedBeforeTheAdaptersExistReachesEachOfThemOnce) {
  // As at the end of loading: the manager is there, its adapters come at its start.
  AdsManager* manager = nullptr;
  // Built by hand because StartAds runs frames, and by then the adapters would exist. Adding the
  // manager here leaves a moment in which it is there alone.
  StartScene([&] {
    auto* settings = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
    settings->ModeAds = AdsSettings::Mode::NoJson;
    settings->testAds = true;
    manager = settings->gameObject().AddComponent<AdsManager>();
  });
  manager->LoadInterstitial();
  // Proves the load above was asked too early for an adapter to take it.
  EXPECT_FALSE(CorvaneGames::Admob::AdmobAds::instance);
  // The adapters appear during these frames, and the waiting request is handed to each one once.
  Seconds(0.5);
  EXPECT_EQ(Networks(AdFormat::Interstitial, Ev::kLoadRequest),
            (std::vector<std::string>{"ADMOB", "APPLOVIN", "UNITY"}));
  Ads().LoadInterstitial();  // once started, a load is asked once, as ever
  // Three requests from the early load and three from this one; a request still pending would add
  // more.
  EXPECT_EQ(Events(AdFormat::Interstitial, Ev::kLoadRequest).size(), 6u);
}

TEST_F(Waterfall, NoAdsModeCreatesNoAdapterAndEveryRequestReachesNothing) {
  // The stored text is compared without regard to case, so this odd spelling also turns the mode
  // on.
  engine::Prefs::SetString("NoAdsMode server", "tRuE");
  ASSERT_TRUE(StartAds());
  test::SlotCounter slots;
  // Frames in which adapters would appear if the mode did not hold them back.
  Frames(5);
  EXPECT_FALSE(CorvaneGames::Admob::AdmobAds::instance);
  EXPECT_FALSE(CorvaneGames::Applovin::Applovin::instance);
  EXPECT_FALSE(CorvaneGames::UnityAds::UnityAds::instance);
  for (const auto& s : AdsManager::AdapterStates()) EXPECT_FALSE(s.present) << s.network;
  // Even with no network to ask, a show sets the flag; the load after it has to clear it.
  Ads().ShowInterstitial();
  Ads().LoadInterstitial();
  EXPECT_FALSE(Ads().intersShown) << "a load request only clears the flag";
  Ads().ShowInterstitial();
  Ads().LoadBanner(Posision::TOP);
  Ads().ShowBanner();
  Ads().HideBanner();
  Ads().DestroyBanner();
  Ads().LoadReward();
  Ads().ShowReward();
  Seconds(3);
  // No slot is raised at all, not even a failure one, so a game waiting on a callback hears
  // nothing in this mode.
  EXPECT_EQ(slots.total(), 0);
  EXPECT_EQ(initialized, 0);
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
    EXPECT_TRUE(Events(f, Ev::kLoadRequest).empty());
    EXPECT_TRUE(Events(f, Ev::kShown).empty());
  }
}

TEST_F(Waterfall, TheBannerShowsItselfOnTheThirdLoadReportOnly) {
  engine::Prefs::SetString("NoAdsMode server", "true");  // only the reports of this test
  ASSERT_TRUE(StartAds());
  auto& report = AdsManager::CallBack.Banner.OnBannerCondition;
  auto bannerShows = [this] { return Events(AdFormat::Banner, Ev::kShowRequest).size(); };
  // Raised by hand in place of the adapters' reports, which gives the test exact control over the
  // count.
  report.Raise();
  report.Raise();
  EXPECT_EQ(bannerShows(), 0u);
  report.Raise();
  EXPECT_EQ(bannerShows(), 1u);
  report.Raise();
  report.Raise();
  EXPECT_EQ(bannerShows(), 1u) << "reports past the third show nothing";
  // Destroying sets the count back to 0, so the next three reports reach the third again and start
  // a new show.
  Ads().DestroyBanner();
  EXPECT_EQ(Ads().bannerCondition, 0);
  for (int i = 0; i < 3; ++i) report.Raise();
  EXPECT_EQ(bannerShows(), 2u);
  Ads().DestroyBanner();
  Ads().useShowBanner = true;
  for (int i = 0; i < 3; ++i) report.Raise();
  EXPECT_EQ(bannerShows(), 2u) << "a manager set to skip the automatic show";
}

TEST_F(Waterfall, StoredKeysInAnotherCaseOrOfOtherNetworksFallBackOnTheirColumnsDefault) {
  // Each column is matched exactly and on its own. "applovin", "Unity" and "admob" all miss,
  // giving the defaults ADMOB, APPLOVIN and UNITY by position; the leading space in " UNITY" is a
  // miss too. Repeats are accepted, so three times APPLOVIN asks it three times.
  struct Case {
    std::vector<const char*> stored;  // First, Backup1, Backup2; nullptr: absent
    std::vector<std::string> asked;
  } cases[] = {
      {{nullptr, nullptr, nullptr}, {"ADMOB", "APPLOVIN", "UNITY"}},
      {{"UNITY", "ADMOB", "APPLOVIN"}, {"UNITY", "ADMOB", "APPLOVIN"}},
      {{"applovin", "Unity", "admob"}, {"ADMOB", "APPLOVIN", "UNITY"}},
      {{"FACEBOOK", "", " UNITY"}, {"ADMOB", "APPLOVIN", "UNITY"}},
      {{"APPLOVIN", "APPLOVIN", "APPLOVIN"}, {"APPLOVIN", "APPLOVIN", "APPLOVIN"}},
  };
  // "Fisrt" is how the stored key is spelled; with another spelling the first column would not be
  // read.
  const char* keys[3] = {"Interstitial Fisrt", "Interstitial Backup1", "Interstitial Backup2"};
  for (const Case& c : cases) {
    engine::ResetRun();
    // The record belongs to the test and not to the run, so requests of the case before would add
    // to this one's.
    ClearEvents();
    // No network fills, so a single show walks the whole order and the requests spell it out.
    Use(R"({"networks": {"ADMOB": {"interstitial": {"fill": "never"}}, "APPLOVIN": {"interstitial": {"fill": "never"}},
                         "UNITY": {"interstitial": {"fill": "never"}}}})");
    // Clears the keys before each case, so that a nullptr column is really absent.
    engine::Prefs::DeleteAll();
    for (int i = 0; i < 3; ++i)
      if (c.stored[i]) engine::Prefs::SetString(keys[i], c.stored[i]);
    ASSERT_TRUE(StartAds());
    const auto order = AdsManager::OrderOf(AdFormat::Interstitial);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(order[i].network, c.asked[i]) << i;
    Ads().ShowInterstitial();
    Seconds(0.2);
    EXPECT_EQ(Networks(AdFormat::Interstitial, Ev::kShowRequest), c.asked);
  }
}

}  // namespace
