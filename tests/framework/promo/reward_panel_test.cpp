// The rewarded-ad offer: what it shows for every report of the ad manager,
// when it pays, and how its countdown keeps the offer off.
#include "framework/ads/promo/reward_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ads/mediation/ads_manager.h"
#include "platform/prefs/prefs.h"
#include "tests/framework/promo/promo_fixture.h"

using CorvaneGames::AdsManager::AdsManager;
using engine::Prefs;

namespace {

constexpr const char* kMessage = "Watch a short video for 15 gems";
// The name is also the root of the timer's preference keys: the name itself holds the seconds
// left, with "runTime" the running flag and with "Timeloop" the starting moment.
constexpr const char* kTimer = "RewardTime";

// The reports in AdsManager::CallBack are static, so the tests play the ad network by raising them
// directly, and most need no manager object. The panel reacts to them according to the attempt it
// has under way.
class RewardPanelTest : public test::PromoScene {
 protected:
  void SetUp() override {
    PromoScene::SetUp();
    Prefs::SetString("useTimeReward Ads server", "True");
    // In minutes: the restart test reckons with 120 seconds.
    Prefs::SetFloat("timeReward server", 2);
  }

  void BuildPanel() {
    Build([this] {
      auto* root = engine::GameObject::Create("Reward Panel");
      panel = root->AddComponent<RewardPanel>();
      auto* window = engine::GameObject::Create("Window", &root->transform());
      panel->panel = window;
      panel->textPanel = engine::GameObject::Create("Text", &window->transform())->AddComponent<engine::Text>();
      panel->buttonWatch = engine::GameObject::Create("Watch", &window->transform())->AddComponent<engine::Button>();
      panel->textButton = engine::GameObject::Create("Caption", &window->transform())->AddComponent<engine::Text>();
      panel->buttonX = engine::GameObject::Create("Close", &window->transform())->AddComponent<engine::Button>();
      panel->buttonShowPanel = engine::GameObject::Create("Offer")->AddComponent<engine::Button>();
      panel->textMessage = kMessage;
      panel->nameTime = kTimer;
      // The two counters record the panel's decision about the offer. They live in the fixture and
      // outlast a rebuilt scene, so a test that builds twice has to zero them itself.
      panel->eventOff.Add([this] { ++offs; });
      panel->evenOn.Add([this] { ++ons; });
      window->SetActive(false);
    });
    panel->OnEarnedReward.Add([this] { ++paid; });
    Frames(1);
  }

  // The end of loading, as the ad settings announce it.
  void EndLoading() { settings->OnEndLoading.Raise(); }

  std::string Message() const { return panel->textPanel->text(); }
  std::string Caption() const { return panel->textButton->text(); }
  // True only if both buttons are free. A false result therefore needs just one of them locked.
  bool Pressable() const { return panel->buttonWatch->interactable() && panel->buttonX->interactable(); }
  bool Open() const { return panel->panel->activeSelf(); }

  // A watch started from the panel with an ad already loaded.
  void WatchLoadedAd() {
    // The order matters. The loaded report has to come before the press, or the press would start
    // the connection check and show "Loading Ads..." instead of going straight to the ad.
    AdsManager::CallBack.Reward.OnLoaded.Raise();
    panel->ShowPanelReward();
    panel->OnButtonWatch();
  }

  RewardPanel* panel = nullptr;
  int offs = 0, ons = 0, paid = 0;
};

TEST_F(RewardPanelTest, WaitsForTheEndOfLoadingThenDecidesTheOffer) {
  BuildPanel();
  // The sum covers both events: before the end of loading the offer is neither on nor off.
  EXPECT_EQ(ons + offs, 0);
  EndLoading();
  EXPECT_EQ(ons, 1);
  EXPECT_EQ(offs, 0);
  EXPECT_TRUE(RewardPanel::endLoading);
  EXPECT_TRUE(panel->useTime);
  EXPECT_FLOAT_EQ(panel->time, 2);
  // The timer was registered with the stored length.
  ASSERT_NE(Timer().Find(kTimer), nullptr);
  EXPECT_FLOAT_EQ(Timer().Find(kTimer)->timeWait, 2);

  // The offer button opens the panel with the message.
  panel->buttonShowPanel->onClick.Invoke();
  EXPECT_TRUE(Open());
  EXPECT_EQ(Message(), kMessage);
  EXPECT_EQ(Caption(), "WATCH");
  panel->buttonX->onClick.Invoke();
  EXPECT_FALSE(Open());
}

struct OfferCase {
  const char* name;
  bool noAds;
  bool useTime;
  bool countdownStarted;
  bool on;
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class OfferDecision : public RewardPanelTest, public ::testing::WithParamInterface<OfferCase> {};

// No-ads mode turns the offer off by itself. A running countdown does so only while the time
// switch is on, so the last case is on in spite of its countdown.
TEST_P(OfferDecision, IsOffInNoAdsModeAndWhileTheCountdownRuns) {
  const auto& c = GetParam();
  Prefs::SetString("NoAdsMode server", c.noAds ? "True" : "False");
  Prefs::SetString("useTimeReward Ads server", c.useTime ? "True" : "False");
  if (c.countdownStarted) {
    // This writes the countdown as an earlier run would have left it: running, 50 seconds to go,
    // and stamped with the present moment so that none of them has passed yet.
    Prefs::SetString(std::string(kTimer) + "runTime", "True");
    Prefs::SetFloat(kTimer, 50);
    Prefs::SetString(std::string(kTimer) + "Timeloop", clock.now().ToString());
  }
  BuildPanel();
  EndLoading();
  // Exactly one of the two events fires, and it fires once.
  EXPECT_EQ(ons, c.on ? 1 : 0);
  EXPECT_EQ(offs, c.on ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Promo, OfferDecision,
                         ::testing::Values(OfferCase{"Plain", false, true, false, true},
                                           OfferCase{"NoAdsMode", true, false, false, false},
                                           OfferCase{"CountdownRuns", false, true, true, false},
                                           OfferCase{"CountdownIgnoredWithoutTheTimeSwitch", false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardPanelTest, WatchWithALoadedAdShowsItAtOnce) {
  BuildPanel();
  EndLoading();
  WatchLoadedAd();
  EXPECT_EQ(Message(), kMessage);
  EXPECT_EQ(Caption(), "WATCH");
  // The buttons stay locked while the ad is up, which keeps a second press from starting another
  // attempt.
  EXPECT_FALSE(Pressable());
  EXPECT_TRUE(panel->CekReward);
  EXPECT_TRUE(panel->CekEarned);
}

// With no ad at hand the press leaves a request pending, which OnFailedShowReward reports. The
// loaded report then uses up that request and shows the ad, and CekEarned, set once the check is
// through, lets the reward be paid.
TEST_F(RewardPanelTest, WatchWithoutAnAdLoadsThroughTheCheckAndShowsOnceLoaded) {
  BuildPanel();
  EndLoading();
  panel->ShowPanelReward();
  panel->OnButtonWatch();
  EXPECT_EQ(Message(), "Loading Ads...");
  EXPECT_EQ(Caption(), "WATCH");
  EXPECT_FALSE(Pressable());
  EXPECT_TRUE(panel->OnFailedShowReward);
  Frames(2);  // no configuration address: nothing to check against
  EXPECT_TRUE(panel->CekEarned);
  AdsManager::CallBack.Reward.OnLoaded.Raise();
  EXPECT_FALSE(panel->OnFailedShowReward);  // shown without a second press
  AdsManager::CallBack.Reward.OnEarned.Raise();
  EXPECT_EQ(paid, 1);
}

TEST_F(RewardPanelTest, AnAttemptNoNetworkAnswersEndsAsAFailedLoad) {
  BuildPanel();
  EndLoading();
  panel->ShowPanelReward();
  panel->OnButtonWatch();
  // One second before the limit the attempt still runs; 1.1 seconds later it is 0.1 past the limit
  // and has failed.
  Seconds(panel->loadTimeout - 1);
  EXPECT_EQ(Message(), "Loading Ads...");
  EXPECT_FALSE(Pressable());
  Seconds(1.1);
  EXPECT_EQ(Message(), "Ad Failed To Load");
  EXPECT_EQ(Caption(), "TRY AGAIN!");
  EXPECT_TRUE(Pressable());

  // An answer in time leaves the attempt alone.
  panel->OnButtonWatch();
  Seconds(panel->loadTimeout - 1);
  AdsManager::CallBack.Reward.OnLoaded.Raise();
  // This brings the attempt to loadTimeout - 1 + 2, one second past the limit. Had the loaded
  // report not stopped the timeout, the message would now say that the load failed.
  Seconds(2);
  EXPECT_EQ(Message(), "Loading Ads...");  // the ad is on its way
  EXPECT_TRUE(panel->CekReward);
}

// How often the panel has asked the manager to show a rewarded ad.
size_t ShowRequests() {
  // Each comparison adds 1 or 0, so the sum is the number of show requests among the recent
  // events.
  size_t n = 0;
  for (const auto& e : CorvaneGames::AdsManager::AdEvents::Recent())
    n += e.format == "rewarded" && e.event == CorvaneGames::AdsManager::AdEventName::kShowRequest;
  return n;
}

TEST_F(RewardPanelTest, AnAdThatLoadsAfterTheAttemptGaveUpWaitsForTheNextPress) {
  // A manager without networks: it reaches no ad, but records every show asked of it.
  Prefs::SetString("NoAdsMode server", "True");
  BuildPanel();
  engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
  Frames(1);
  EndLoading();
  // No-ads mode turns the offer off, so the test opens the panel directly and not through the
  // offer.
  panel->ShowPanelReward();
  panel->OnButtonWatch();
  Seconds(panel->loadTimeout + 0.5);
  ASSERT_EQ(Message(), "Ad Failed To Load");

  // The player was told there is no ad; one that turns up now must not pop up by itself.
  AdsManager::CallBack.Reward.OnLoaded.Raise();
  Frames(2);
  EXPECT_EQ(ShowRequests(), 0u);
  EXPECT_EQ(Message(), "Ad Failed To Load");
  EXPECT_TRUE(Pressable());

  // It is kept: the next press shows it at once, without another check.
  panel->OnButtonWatch();
  // No frame passes between the press and this check, so the request was made inside the press
  // itself.
  EXPECT_EQ(ShowRequests(), 1u);
  EXPECT_EQ(Message(), kMessage);
  EXPECT_FALSE(Pressable());
  EXPECT_TRUE(panel->CekEarned);
}

// The raise member is a plain function pointer, which the lambdas in the case list convert to only
// because they capture nothing.
struct ReportCase {
  const char* name;
  void (*raise)();
  const char* message;  // nullptr: the offer message
  const char* caption;
  bool hides;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class ReportDuringAttempt : public RewardPanelTest, public ::testing::WithParamInterface<ReportCase> {};

// Each report is raised twice, first with no attempt and then during one. The first must change
// nothing. The second ends the attempt: the buttons come free and both attempt flags are cleared.
TEST_P(ReportDuringAttempt, ChangesThePanelOnlyWhileAnAttemptOfItsOwnRuns) {
  const auto& c = GetParam();
  BuildPanel();
  EndLoading();
  panel->ShowPanelReward();
  // A marker text is needed because the offer message is also what a "Closed" report leaves
  // behind, so a wrongly handled report could go unseen.
  panel->textPanel->SetText("untouched");

  // No attempt from this panel: nothing changes.
  c.raise();
  EXPECT_EQ(Message(), "untouched");
  EXPECT_TRUE(Open());
  EXPECT_EQ(offs, 0);

  WatchLoadedAd();
  c.raise();
  EXPECT_EQ(Message(), c.message ? c.message : kMessage);
  EXPECT_EQ(Caption(), c.caption);
  EXPECT_TRUE(Pressable());
  EXPECT_EQ(Open(), !c.hides);
  // Of the three reports only the close hides the window, and it turns the offer off once. After a
  // failure the window stays open for another try.
  EXPECT_EQ(offs, c.hides ? 1 : 0);
  EXPECT_FALSE(panel->CekReward);
  EXPECT_FALSE(panel->OnLoadedReward);
  // Pressing again goes through the connection check.
  panel->OnButtonWatch();
  EXPECT_EQ(Message(), "Loading Ads...");
}

INSTANTIATE_TEST_SUITE_P(
    Promo, ReportDuringAttempt,
    ::testing::Values(ReportCase{"FailedLoad", [] { AdsManager::CallBack.Reward.OnFailedLoad.Raise(); },
                                 "Ad Failed To Load", "TRY AGAIN!", false},
                      ReportCase{"FailedShow", [] { AdsManager::CallBack.Reward.OnFailedShow.Raise(); },
                                 "Failed to Show Ads", "TRY AGAIN!", false},
                      ReportCase{"Closed", [] { AdsManager::CallBack.Reward.OnClosed.Raise(); }, nullptr, "WATCH",
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SequenceCase {
  const char* name;
  std::vector<char> reports;  // 'e' earned, 'c' closed
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class EarnedAndClosed : public RewardPanelTest, public ::testing::WithParamInterface<SequenceCase> {};

// The reward depends on the earned report and not on its place in the order: "ClosedThenEarned"
// still pays after the window has gone, and "EverythingTwice" pays on the first 'e' and ignores
// the second.
TEST_P(EarnedAndClosed, PayOncePerViewInAnyOrder) {
  BuildPanel();
  EndLoading();
  WatchLoadedAd();
  for (char r : GetParam().reports) {
    if (r == 'e') AdsManager::CallBack.Reward.OnEarned.Raise();
    if (r == 'c') AdsManager::CallBack.Reward.OnClosed.Raise();
  }
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Caption(), "WATCH");
  EXPECT_TRUE(Pressable());
  // The countdown is checked in both places: the stored flag, which a restart relies on, and the
  // live timer.
  EXPECT_EQ(Prefs::GetString(std::string(kTimer) + "runTime", ""), "True");
  EXPECT_TRUE(Timer().Find(kTimer)->runCoroutine);
}

INSTANTIATE_TEST_SUITE_P(Promo, EarnedAndClosed,
                         ::testing::Values(SequenceCase{"EarnedThenClosed", {'e', 'c'}},
                                           SequenceCase{"ClosedThenEarned", {'c', 'e'}},
                                           SequenceCase{"EarnedTwice", {'e', 'e', 'c'}},
                                           SequenceCase{"EverythingTwice", {'c', 'e', 'c', 'e'}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A loaded ad alone is no attempt. Without OnButtonWatch the earned report belongs to some other
// part of the game, so nothing is paid and the countdown stays stopped.
TEST_F(RewardPanelTest, AnEarnedReportWithoutAWatchFromThePanelPaysNothing) {
  BuildPanel();
  EndLoading();
  AdsManager::CallBack.Reward.OnLoaded.Raise();
  AdsManager::CallBack.Reward.OnEarned.Raise();
  AdsManager::CallBack.Reward.OnClosed.Raise();
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Prefs::GetString(std::string(kTimer) + "runTime", ""), "False");
}

TEST_F(RewardPanelTest, WithoutTheTimeSwitchARewardStartsNoCountdown) {
  Prefs::SetString("useTimeReward Ads server", "False");
  BuildPanel();
  EndLoading();
  WatchLoadedAd();
  AdsManager::CallBack.Reward.OnEarned.Raise();
  EXPECT_EQ(paid, 1);
  // The timer is found even with the switch off, so it is registered in either case; the switch
  // only decides whether a reward starts it.
  EXPECT_FALSE(Timer().Find(kTimer)->runCoroutine);
}

// Two restarts lie on either side of the end of the two minutes. The preferences and the fake
// clock carry over, while the engine and the scene are built anew.
TEST_F(RewardPanelTest, TheCountdownKeepsTheOfferOffAcrossARestart) {
  BuildPanel();
  EndLoading();
  WatchLoadedAd();
  AdsManager::CallBack.Reward.OnEarned.Raise();
  AdsManager::CallBack.Reward.OnClosed.Raise();
  Seconds(1);
  engine::Engine::Shutdown();

  clock.Advance(60);
  engine::ResetRun();
  ons = offs = 0;
  BuildPanel();
  EndLoading();
  EXPECT_EQ(offs, 1);
  EXPECT_EQ(ons, 0);
  // One second ran in the first session and 60 passed while it was shut down, which leaves 59 of
  // the 120. The tolerance allows for the odd frame.
  EXPECT_NEAR(Prefs::GetFloat(kTimer, 0), 120 - 1 - 60, 0.2f);

  engine::Engine::Shutdown();
  // Another 60 seconds is more than the 59 left, so the countdown is over and the offer comes
  // back.
  clock.Advance(60);
  engine::ResetRun();
  ons = offs = 0;
  BuildPanel();
  EndLoading();
  EXPECT_EQ(ons, 1);
}

// The reports outlive the panel, so a handler left in them would run on a destroyed object at the
// next report.
TEST_F(RewardPanelTest, ADestroyedPanelLeavesNoHandlerBehind) {
  BuildPanel();
  EndLoading();
  // Checked first, so that the empty list afterwards shows a handler removed and not one that was
  // never added.
  EXPECT_FALSE(AdsManager::CallBack.Reward.OnEarned.empty());
  engine::Destroy(&panel->gameObject());
  Frames(1);
  EXPECT_TRUE(AdsManager::CallBack.Reward.OnEarned.empty());
  EXPECT_TRUE(AdsManager::CallBack.Reward.OnClosed.empty());
  EXPECT_TRUE(AdsManager::CallBack.OnInitailizeComplete.empty());
  EXPECT_TRUE(settings->OnEndLoading.empty());
}

// -------------------------------------------------------- connection check

struct CheckCase {
  const char* name;
  int status;
  const char* body;
  bool connected;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class ConnectionCheck : public RewardPanelTest, public ::testing::WithParamInterface<CheckCase> {};

// The check asks for the configuration document and accepts only a successful status with a body
// that parses. A status of 200 is not enough: the sign-in page and the cut-off document both count
// as no connection.
TEST_P(ConnectionCheck, DecidesWhetherTheWatchCanGoOn) {
  const auto& c = GetParam();
  test::LocalHttp server;
  server.Serve("/config.json", test::Reply(c.status, c.body, "application/json"));
  // This has to be set before BuildPanel, which copies the address into the ad settings while the
  // scene is built.
  configUrl = server.Url("/config.json");
  BuildPanel();
  EndLoading();
  panel->ShowPanelReward();
  panel->OnButtonWatch();
  if (c.connected) {
    // CekEarned turns true when the check succeeds, so it marks the moment to stop waiting. The
    // message does not change then and could not serve as the signal.
    ASSERT_TRUE(UntilAnswered([&] { return panel->CekEarned; }, 5));
    EXPECT_EQ(Message(), "Loading Ads...");  // waits for the ad now
    // The check's document was stored like the loader's.
    EXPECT_EQ(Prefs::GetString("Link MoreApps", ""), "https://example.com/more");
  } else {
    ASSERT_TRUE(UntilAnswered([&] { return Message() != "Loading Ads..."; }, 5));
    EXPECT_EQ(Message(), "Internet Not Connected");
    EXPECT_EQ(Caption(), "TRY AGAIN!");
    EXPECT_TRUE(Pressable());
    EXPECT_FALSE(panel->CekEarned);
    AdsManager::CallBack.Reward.OnLoaded.Raise();  // an ad that shows all the same
    // CekEarned is still false after a failed check, so even an earned report brings no payment.
    AdsManager::CallBack.Reward.OnEarned.Raise();
    EXPECT_EQ(paid, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Promo, ConnectionCheck,
    ::testing::Values(
        CheckCase{"Document", 200, R"({"Settings":{"MoreApps":{"Url":"https://example.com/more"}}})", true},
        CheckCase{"ServerError", 500, "{}", false}, CheckCase{"NotFound", 404, "", false},
        CheckCase{"SignInPageInsteadOfTheDocument", 200, "<html><body>Sign in to the hotel Wi-Fi</body></html>", false},
        CheckCase{"CutOffDocument", 200, R"({"Settings":{"MoreApps":)", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardPanelTest, ARefusedConnectionIsNoConnection) {
  test::LocalHttp gone;
  // The address is taken while the server is up, so it names a real port, and stopping the server
  // then makes the connection fail outright with no status or body at all.
  configUrl = gone.Url("/config.json");
  gone.Stop();  // nobody listens there any more
  BuildPanel();
  EndLoading();
  // The panel is not opened first, since the press starts the check and sets the message even
  // while the window is closed.
  panel->OnButtonWatch();
  EXPECT_TRUE(UntilAnswered([&] { return Message() == "Internet Not Connected"; }, 5));
}

}  // namespace
