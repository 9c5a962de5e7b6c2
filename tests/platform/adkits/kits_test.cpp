// The sandbox network kits behave as the real ones do where the adapters rely
// on it: work and callbacks on the kit's own thread, latency on the run's
// unscaled clock, ids checked by form, the policy's fill and show outcome,
// full-screen ads that close themselves headless and rewards only for an ad
// watched to the end.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/adkits/admob_kit.h"
#include "platform/adkits/applovin_kit.h"
#include "platform/adkits/consent_kit.h"
#include "platform/adkits/unity_kit.h"
#include "platform/input/input.h"
#include "platform/prefs/shared_prefs.h"
#include "tests/platform/adkits/kit_fixture.h"

namespace admob = engine::adkits::admob;
namespace max = engine::adkits::max;
namespace unity = engine::adkits::unity;
namespace ump = engine::adkits::ump;
using engine::adkits::Presenter;

namespace {

// Drives the kits from the main thread and checks what they report back. A test sets a policy with
// Use, makes a kit call, moves the run on with Seconds or Frames, and compares the recorded
// callbacks with an exact list or a captured answer. The headless tests let ads and forms finish
// by themselves, while the window tests pass false to Use and close or answer them through
// Presenter or queued keys. Table tests call ResetRun before Use in every row, so each policy
// applies to a fresh run. Callbacks may arrive on a kit's thread, so results are read under a lock
// or after the run has moved past the answer.
constexpr const char* kAdmobInters = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kAdmobReward = "ca-app-pub-3940256099942544/5224354917";
// Eighty-six characters, the length the AppLovin key check accepts; 85 would be refused.
const std::string kMaxKey(86, 'k');
constexpr const char* kMaxUnit = "a41e6d0c9b7f3528";

// gtest builds a new fixture object for each test, so `calls` starts empty per test but not per
// row. A test that loops over cases and records into `calls` has to clear it itself, or the next
// row's exact comparison sees the old names too.
class Kits : public test::KitRun {
 protected:
  // A rewarded AdMob ad loaded and shown, its close and its reward recorded
  // in `calls`; null when it did not load.
  std::shared_ptr<admob::RewardedAd> ShowRewarded() {
    std::shared_ptr<admob::RewardedAd> ad;
    // The callback writes the local `ad` through a reference, so Settle has to let the kit's
    // worker go idle before `ad` is read. Both callers set the load latency to 0, so no Seconds is
    // needed here.
    admob::RewardedAd::Load(kAdmobReward, {}, [&](auto loaded, auto) { ad = loaded; });
    Settle();
    if (!ad) return nullptr;
    // Added before Show, so that a close cannot come before there is anyone to record it.
    ad->OnAdFullScreenContentClosed.Add([this] { calls.Add("closed"); });
    ad->Show([this](admob::Reward) { calls.Add("earned"); });
    return ad;
  }
};

// Looks at the answer on both sides of the 0.5 s latency: nothing may have come at 0.4 s, and the
// row's result must be there at 0.6 s. Refusals wait out the latency just as fills do.
TEST_F(Kits, AdmobLoadsAnswerOnTheKitThreadAfterTheirLatencyAndByTheIdsForm) {
  // A malformed or empty id gives 1, an offline network 2 and a load without fill 3. A numeric
  // fill of 0 ends the same way as "never".
  struct Case {
    const char* policy;
    const char* id;
    int error;  // -1: fills
  } cases[] = {
      {R"({"networks": {"ADMOB": {"interstitial": {"latency": 0.5}}}})", kAdmobInters, -1},
      {R"({"networks": {"ADMOB": {"interstitial": {"latency": 0.5}}}})", "ca-app-pub-3940256099942544/1033173712x", 1},
      {R"({"networks": {"ADMOB": {"interstitial": {"latency": 0.5}}}})", "", 1},
      {R"({"networks": {"ADMOB": {"offline": true, "interstitial": {"latency": 0.5}}}})", kAdmobInters, 2},
      {R"({"networks": {"ADMOB": {"interstitial": {"fill": "never", "latency": 0.5}}}})", kAdmobInters, 3},
      {R"({"networks": {"ADMOB": {"interstitial": {"fill": 0, "latency": 0.5}}}})", kAdmobInters, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.policy) + " " + c.id);
    engine::ResetRun();
    Use(c.policy);
    // Guards `answer` and `on`, which the callback writes on the kit's thread while the test reads
    // them on its own.
    std::mutex m;
    std::optional<int> answer;
    std::thread::id on;
    admob::InterstitialAd::Load(c.id, {},
                                [&](std::shared_ptr<admob::InterstitialAd> ad, std::optional<admob::AdError> e) {
                                  std::lock_guard lock(m);
                                  // -2 stands for a callback with neither ad nor error. No row
                                  // expects it, so such an answer fails instead of passing for a
                                  // fill.
                                  answer = e ? e->code : (ad ? -1 : -2);
                                  on = std::this_thread::get_id();
                                });
    Seconds(0.4);
    {
      // The inner scope gives the lock back before time moves on. Held across the next Seconds, it
      // would block the callback that has to write the answer.
      std::lock_guard lock(m);
      EXPECT_FALSE(answer) << "answered before its latency";
    }
    Seconds(0.2);
    std::lock_guard lock(m);
    // Stops the test here when no answer came, since the next line dereferences the optional.
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, c.error);
    EXPECT_NE(on, mainThread);
  }
}

// Shows one ad per outcome with the time scale at 0, so only a clock that ignores the scale can
// bring the ad to its end.
TEST_F(Kits, AHeadlessAdClosesItselfAfterItsWatchTimeWhileGameTimeStandsStill) {
  struct Case {
    const char* show;
    bool shown;
    bool earned;
  } cases[] = {{"complete", true, true}, {"skip", true, false}, {"fail", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show);
    engine::ResetRun();
    // The row's outcome is spliced into the JSON between quotes, and the tail closes the four
    // objects opened before it.
    Use(std::string(R"({"networks": {"ADMOB": {"rewarded": {"latency": 0, "watchSeconds": 2, "show": ")") + c.show +
        "\"}}}}");
    std::shared_ptr<admob::RewardedAd> ad;
    admob::RewardedAd::Load(kAdmobReward, {}, [&](auto loaded, auto) { ad = loaded; });
    // With latency 0 the load is expected within two frames, without Seconds.
    Frames(2);
    ASSERT_TRUE(ad);
    ad->OnAdFullScreenContentOpened.Add([&] { calls.Add("opened"); });
    ad->OnAdFullScreenContentClosed.Add([&] { calls.Add("closed"); });
    ad->OnAdFullScreenContentFailed.Add([&](admob::AdError) { calls.Add("failed"); });
    // Drops what the previous row recorded; from here on only this ad's show is counted.
    calls.Clear();
    engine::Time::timeScale = 0;
    const double gameTime = engine::Time::timeAsDouble();
    ad->Show([&](admob::Reward) { calls.Add("earned"); });
    // The cover is up as soon as Show returns, before a frame has run. In the "fail" row it never
    // goes up.
    EXPECT_EQ(Presenter::covering(), c.shown);
    EXPECT_FALSE(ad->CanShowAd()) << "an ad is shown once";
    // 1.9 s is just short of the two watch seconds, and the 0.2 s below brings the total to 2.1 s,
    // just past them.
    Seconds(1.9);
    EXPECT_EQ(Presenter::covering(), c.shown) << "still watching";
    Seconds(0.2);
    EXPECT_FALSE(Presenter::covering());
    // Exact equality holds for doubles here because a scale of 0 adds nothing to game time.
    EXPECT_EQ(engine::Time::timeAsDouble(), gameTime) << "the sandbox counted unscaled time";
    // The order counts as well: the reward comes before the close. "complete" gives opened,
    // earned, closed; "skip" gives opened, closed; "fail" gives only failed.
    std::vector<std::string> expected;
    if (c.shown) expected.push_back("opened");
    if (c.earned) expected.push_back("earned");
    expected.push_back(c.shown ? "closed" : "failed");
    EXPECT_EQ(calls.Names(), expected);
    EXPECT_TRUE(calls.NoneOn(mainThread));
  }
}

// Runs the same load and show twice, changing only the outcome. Revenue is reported in both rows,
// so a skipped ad still counts as paid for, and the reward entry is the single difference between
// the two lists.
TEST_F(Kits, MaxPaysRevenueOnDisplayButTheRewardOnlyForAnAdWatchedToTheEnd) {
  for (const char* show : {"complete", "skip"}) {
    SCOPED_TRACE(show);
    engine::ResetRun();
    Use(std::string(R"({"networks": {"APPLOVIN": {"rewarded": {"show": ")") + show + "\"}}}}");
    using R = max::MaxSdkCallbacks::Rewarded;
    // These events belong to the class, not to an ad object, and every row adds its handlers
    // again. The second row expects each name once, which holds only if ResetRun has dropped the
    // first row's handlers.
    R::OnAdLoadedEvent.Add([&](std::string, max::AdInfo) { calls.Add("loaded"); });
    R::OnAdDisplayedEvent.Add([&](std::string, max::AdInfo) { calls.Add("displayed"); });
    R::OnAdRevenuePaidEvent.Add([&](std::string, max::AdInfo) { calls.Add("revenue"); });
    R::OnAdReceivedRewardEvent.Add([&](std::string, max::Reward, max::AdInfo) { calls.Add("reward"); });
    R::OnAdHiddenEvent.Add([&](std::string, max::AdInfo) { calls.Add("hidden"); });
    max::MaxSdk::SetSdkKey(kMaxKey);
    max::MaxSdk::LoadRewardedAd(kMaxUnit);
    EXPECT_FALSE(max::MaxSdk::IsRewardedAdReady(kMaxUnit));
    // The policy sets no latency, so the default of 0.2 s applies: not ready right after the call,
    // ready at 0.3 s.
    Seconds(0.3);
    ASSERT_TRUE(max::MaxSdk::IsRewardedAdReady(kMaxUnit));
    max::MaxSdk::ShowRewardedAd(kMaxUnit);
    // Past the default watch time of 2 s, so the ad has closed itself.
    Seconds(2.2);
    const bool watched = std::string(show) == "complete";
    std::vector<std::string> expected{"loaded", "displayed", "revenue"};
    if (watched) expected.push_back("reward");
    expected.push_back("hidden");
    EXPECT_EQ(calls.Names(), expected);
    EXPECT_TRUE(calls.NoneOn(mainThread));
    calls.Clear();
  }
}

// One good pair loads, and three rows each spoil one part: a short key, a unit of 14 digits and an
// empty unit. All three come back through the load failed event with the same code.
TEST_F(Kits, MaxLoadsNothingWithAMalformedKeyOrUnit) {
  struct Case {
    std::string key, unit;
    int code;
  } cases[] = {
      {kMaxKey, kMaxUnit, 0}, {"short", kMaxUnit, -5001}, {kMaxKey, "a41e6d0c9b7f35", -5001}, {kMaxKey, "", -5001}};
  for (const Case& c : cases) {
    engine::ResetRun();
    Use("{}");
    std::mutex m;
    // 1 matches no row, so a load that never answers fails the comparison instead of looking like
    // a result.
    int code = 1;
    max::MaxSdkCallbacks::Interstitial::OnAdLoadedEvent.Add([&](std::string, max::AdInfo) {
      std::lock_guard lock(m);
      code = 0;
    });
    max::MaxSdkCallbacks::Interstitial::OnAdLoadFailedEvent.Add([&](std::string, max::ErrorInfo e) {
      std::lock_guard lock(m);
      code = e.code;
    });
    max::MaxSdk::SetSdkKey(c.key);
    max::MaxSdk::LoadInterstitial(c.unit);
    Seconds(0.3);
    std::lock_guard lock(m);
    EXPECT_EQ(code, c.code) << c.key << " " << c.unit;
  }
}

// Closes the ad once before and once after the five seconds the test splits on. At 2.5 s there are
// 2.5 s to go and the countdown shows 3; at 5.5 s it shows 0 and the reward is paid.
TEST_F(Kits, InAWindowARewardedAdPaysOnlyWhenClosedAfterItsCountdown) {
  for (const double wait : {2.5, 5.5}) {
    engine::ResetRun();
    Use(R"({"networks": {"ADMOB": {"rewarded": {"latency": 0}}}})", false);
    const auto ad = ShowRewarded();
    ASSERT_TRUE(ad);
    Seconds(wait);
    ASSERT_TRUE(Presenter::covering()) << "nobody closes a window's ad but its viewer";
    EXPECT_EQ(Presenter::Current().countdown, wait < 5 ? 3 : 0);
    // Layout and presses use the same 1280 by 720 size. With another size the computed centre
    // could miss the close control.
    const auto l = Presenter::LayoutFor(1280, 720);
    EXPECT_TRUE(Presenter::Press(10, 10, 1280, 720)) << "a press beside the close control is the ad's too";
    EXPECT_TRUE(Presenter::covering());
    // The centre of the close rectangle, so the press does not depend on how its edges are
    // treated.
    Presenter::Press(l.close.x + l.close.w / 2, l.close.y + l.close.h / 2, 1280, 720);
    EXPECT_FALSE(Presenter::covering());
    // In a window the close is reported from the kit's thread, so the worker has to run dry before
    // the names are compared.
    Settle();
    const std::vector<std::string> expected =
        wait < 5 ? std::vector<std::string>{"closed"} : std::vector<std::string>{"earned", "closed"};
    EXPECT_EQ(calls.Names(), expected);
    calls.Clear();
  }
}

// Sends keys through the input queue and lets frames deliver them, where the press test above
// calls Presenter directly. Back keys close the ad and confirm keys do not, even after the
// countdown.
TEST_F(Kits, InAWindowBackOnTheKeysOrTheControllerIsTheAdsCloseControl) {
  struct Case {
    engine::Key key;
    double wait;
    std::vector<std::string> expected;  // empty: the ad stays up
  } cases[] = {
      {engine::Key::Escape, 5.5, {"earned", "closed"}},
      {engine::Key::PadB, 5.5, {"earned", "closed"}},
      {engine::Key::PadB, 2.5, {"closed"}},  // left early: no reward, as with the close control
      {engine::Key::PadBack, 5.5, {"earned", "closed"}},
      {engine::Key::PadA, 5.5, {}},
      {engine::Key::Return, 5.5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.key)) + " after " + std::to_string(c.wait));
    engine::ResetRun();
    Use(R"({"networks": {"ADMOB": {"rewarded": {"latency": 0}}}})", false);
    StartScene([] {});
    const auto ad = ShowRewarded();
    ASSERT_TRUE(ad);
    Seconds(c.wait);
    ASSERT_TRUE(Presenter::covering());
    // Down and up are queued together, so a key tapped and released before the next frame still
    // has to count.
    engine::Input::QueueKeyDown(c.key);
    engine::Input::QueueKeyUp(c.key);
    Frames(2);
    // An empty list in the row means the ad must still be covering the game.
    EXPECT_EQ(Presenter::covering(), c.expected.empty());
    Settle();
    EXPECT_EQ(calls.Names(), c.expected);
    calls.Clear();
  }
  // The consent form is answered, never backed out of.
  engine::ResetRun();
  Use("{}", false);
  StartScene([] {});
  ASSERT_TRUE(Presenter::ShowConsentForm([](bool) {}));
  // All three back keys are queued for the same form, so one that closed it would show in the
  // check after the frames.
  for (engine::Key key : {engine::Key::Escape, engine::Key::PadB, engine::Key::PadBack}) {
    engine::Input::QueueKeyDown(key);
    engine::Input::QueueKeyUp(key);
  }
  Frames(2);
  EXPECT_TRUE(Presenter::covering());
}

// A player without a mouse answers the consent form with the arrows and A,
// Enter or Space. The first key only shows the focus, on the answer that
// shares nothing, so a stray press never agrees for them.
TEST_F(Kits, InAWindowTheConsentFormIsAnsweredWithTheKeysOrTheController) {
  using engine::Key;
  using Focus = Presenter::ConsentFocus;
  // Three keys trace the rule: PadDown only shows the focus on refuse, PadLeft moves it to agree,
  // and PadA then answers true. Once the form is answered the focus reads None again, as it does
  // before the first key.
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::optional<bool> agreed;  // empty: still up
    Focus focus;                 // shown afterwards, while still up
  } cases[] = {
      {"nothing pressed shows no focus", {}, std::nullopt, Focus::None},
      {"the first A shows the focus on refuse", {Key::PadA}, std::nullopt, Focus::Refuse},
      {"a stick push shows it there too", {Key::PadLeft}, std::nullopt, Focus::Refuse},
      {"A twice refuses", {Key::PadA, Key::PadA}, false, Focus::None},
      {"Enter twice refuses", {Key::Return, Key::Return}, false, Focus::None},
      {"left to agree and A", {Key::PadDown, Key::PadLeft, Key::PadA}, true, Focus::None},
      {"arrow keys and Space", {Key::Right, Key::Left, Key::Space}, true, Focus::None},
      {"left and back right refuses", {Key::PadA, Key::PadLeft, Key::PadRight, Key::PadA}, false, Focus::None},
      {"left stays on agree", {Key::PadA, Key::PadLeft, Key::PadLeft}, std::nullopt, Focus::Agree},
      {"back keys leave it up", {Key::PadA, Key::Escape, Key::PadB, Key::PadBack}, std::nullopt, Focus::Refuse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ResetRun();
    Use("{}", false);
    StartScene([] {});
    std::optional<bool> agreed;
    ASSERT_TRUE(Presenter::ShowConsentForm([&agreed](bool a) { agreed = a; }));
    // Each key gets a frame down and a frame up, so that A twice is seen as two presses: the first
    // shows the focus and the second answers.
    for (Key key : c.keys) {
      engine::Input::QueueKeyDown(key);
      Frames(1);
      engine::Input::QueueKeyUp(key);
      Frames(1);
    }
    // The comparison tells an empty optional from false, so a form still open is not taken for a
    // refusal.
    EXPECT_EQ(agreed, c.agreed);
    EXPECT_EQ(Presenter::covering(), !c.agreed.has_value());
    EXPECT_EQ(Presenter::Current().consentFocus, c.focus);
    Presenter::Reset();  // its answer would land on this case's `agreed`
  }
  // A form shown again starts without a focus.
  ASSERT_TRUE(Presenter::ShowConsentForm([](bool) {}));
  // The first move only brings the focus up on refuse, which gives the form a focus to lose.
  Presenter::MoveConsentFocus(false);
  ASSERT_EQ(Presenter::Current().consentFocus, Focus::Refuse);
  // Answers while the focus is still showing, so the next form would inherit it if showing a form
  // did not clear it.
  Presenter::AnswerConsent(true);
  ASSERT_TRUE(Presenter::ShowConsentForm([](bool) {}));
  EXPECT_EQ(Presenter::Current().consentFocus, Focus::None);
}

// Turns the three listener interfaces into plain strings in one KitCalls, so a test can compare
// initialization, loads and shows as a single ordered list. It keeps a reference, so the fixture's
// `calls` has to outlive the listener that the kit is handed.
struct UnityListener : unity::IUnityAdsInitializationListener,
                       unity::IUnityAdsLoadListener,
                       unity::IUnityAdsShowListener {
  explicit UnityListener(test::KitCalls& c) : calls(c) {}
  test::KitCalls& calls;
  void OnInitializationComplete() override { calls.Add("init"); }
  void OnInitializationFailed(unity::UnityAdsInitializationError e, const std::string&) override {
    calls.Add(std::string("init failed ") + unity::ToString(e));
  }
  void OnUnityAdsAdLoaded(const std::string& id) override { calls.Add("loaded " + id); }
  void OnUnityAdsFailedToLoad(const std::string& id, unity::UnityAdsLoadError e, const std::string&) override {
    calls.Add("load failed " + id + " " + unity::ToString(e));
  }
  void OnUnityAdsShowFailure(const std::string& id, unity::UnityAdsShowError e, const std::string&) override {
    calls.Add("show failed " + id + " " + unity::ToString(e));
  }
  void OnUnityAdsShowStart(const std::string& id) override { calls.Add("start " + id); }
  void OnUnityAdsShowClick(const std::string&) override {}
  void OnUnityAdsShowComplete(const std::string& id, unity::UnityAdsShowCompletionState s) override {
    // Any state other than COMPLETED is written as SKIPPED.
    calls.Add("complete " + id + (s == unity::UnityAdsShowCompletionState::COMPLETED ? " COMPLETED" : " SKIPPED"));
  }
};

// Walks one listener through the whole sequence and compares it as one list. Shows that come too
// early fail with different errors: NOT_INITIALIZED before initialization has finished, NOT_READY
// after it but before a load. Only the rewarded format is set to skip, so the interstitial
// completes by default.
TEST_F(Kits, UnityAnswersThroughItsListenersOnItsThread) {
  Use(R"({"networks": {"UNITY": {"rewarded": {"show": "skip"}}}})");
  auto listener = std::make_shared<UnityListener>(calls);
  unity::Advertisement::Initialize("5186423", true, listener);
  unity::Advertisement::Show("Interstitial_Android", listener);
  // Lets initialization finish; the show below then fails for want of a loaded ad.
  Seconds(0.2);
  unity::Advertisement::Show("Interstitial_Android", listener);
  unity::Advertisement::Load("Interstitial_Android", listener);
  unity::Advertisement::Load("Rewarded_Android", listener);
  // The space breaks the placement form, so this is refused as an argument while the two loads
  // before it fill.
  unity::Advertisement::Load("Bad placement", listener);
  Seconds(0.3);
  unity::Advertisement::Show("Interstitial_Android", listener);
  // Outlasts the default 2 s watch time, so the first ad is gone before the second is shown.
  Seconds(2.1);
  unity::Advertisement::Show("Rewarded_Android", listener);
  Seconds(2.1);
  EXPECT_EQ(calls.Names(), (std::vector<std::string>{
                               "show failed Interstitial_Android NOT_INITIALIZED",
                               "init",
                               "show failed Interstitial_Android NOT_READY",
                               "loaded Interstitial_Android",
                               "loaded Rewarded_Android",
                               "load failed Bad placement INVALID_ARGUMENT",
                               "start Interstitial_Android",
                               "complete Interstitial_Android COMPLETED",
                               "start Rewarded_Android",
                               "complete Rewarded_Android SKIPPED",
                           }));
  EXPECT_TRUE(calls.NoneOn(mainThread));
  EXPECT_TRUE(unity::Advertisement::testMode());
}

// The placement is well formed, so its load fails only because of the earlier bad game id. The
// error is INITIALIZE_FAILED, not the NOT_INITIALIZED a show gets while initialization is still
// under way.
TEST_F(Kits, UnityWithAMalformedGameIdFailsToInitializeAndThenToLoad) {
  auto listener = std::make_shared<UnityListener>(calls);
  unity::Advertisement::Initialize("", false, listener);
  Seconds(0.2);
  unity::Advertisement::Load("Interstitial_Android", listener);
  Seconds(0.3);
  EXPECT_EQ(calls.Names(), (std::vector<std::string>{"init failed INVALID_ARGUMENT",
                                                     "load failed Interstitial_Android INITIALIZE_FAILED"}));
}

TEST_F(Kits, TheConsentFormStoresTheAnswerInTheSharedPreferences) {
  struct Case {
    const char* policy;
    ump::ConsentStatus status;
    const char* stored;  // nullptr: no form, nothing stored
  } cases[] = {
      {R"({"consent": {"required": true, "answer": "agree"}})", ump::ConsentStatus::Required, "1111111111"},
      {R"({"consent": {"required": true, "answer": "refuse"}})", ump::ConsentStatus::Required, "0000000000"},
      {R"({"consent": {"required": false}})", ump::ConsentStatus::NotRequired, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    engine::ResetRun();
    // Preferences outlive ResetRun, as the end of this loop relies on. Without this the second row
    // would find the first row's answer and start at Obtained.
    engine::SharedPrefs::DeleteAll();
    Use(c.policy);
    bool updated = false;
    // `updated` turns true only if the callback comes and carries no error, so silence fails too.
    ump::ConsentInformation::Update({}, [&](std::optional<ump::FormError> e) { updated = !e; });
    Frames(10);
    ASSERT_TRUE(updated);
    EXPECT_EQ(ump::ConsentInformation::GetConsentStatus(), c.status);
    EXPECT_EQ(ump::ConsentInformation::IsConsentFormAvailable(), c.stored != nullptr);
    // Without a required consent there is no form to load, and the null `stored` must not reach
    // the string comparison below.
    if (!c.stored) continue;
    std::shared_ptr<ump::ConsentForm> form;
    ump::ConsentForm::Load([&](auto f, auto) { form = f; });
    Frames(10);
    ASSERT_TRUE(form);
    bool dismissed = false;
    form->Show([&](std::optional<ump::FormError> e) { dismissed = !e; });
    // Headless, the form still covers the game first and is then answered from the policy within
    // the next frames.
    EXPECT_TRUE(Presenter::covering());
    Frames(3);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(engine::SharedPrefs::GetString(ump::kPurposeConsentsKey), c.stored);
    // Refusing also ends in Obtained: the status says that an answer exists, and the stored digits
    // say which.
    EXPECT_EQ(ump::ConsentInformation::GetConsentStatus(), ump::ConsentStatus::Obtained);
    // A later run finds the answer and asks no more.
    engine::ResetRun();
    Use(c.policy);
    ump::ConsentInformation::Update({}, [&](auto) {});
    Frames(10);
    EXPECT_EQ(ump::ConsentInformation::GetConsentStatus(), ump::ConsentStatus::Obtained);
  }
}

// Records whether Escape reached the game in this frame.
class EscapeProbe : public engine::Component {
 public:
  // Static because the component is created inside the scene function and the test keeps no
  // pointer to it.
  static inline int seen = 0;

 protected:
  void Update() override { seen += engine::Input::GetKeyDown(engine::Key::Escape) ? 1 : 0; }
};

// Sends Escape once with nothing on top and once under the consent form. The first half proves
// that the probe can see the key, without which an unchanged count in the second would prove
// nothing.
TEST_F(Kits, WhileAFullScreenViewCoversTheGameNoKeyOrPressReachesIt) {
  Use("{}", false);
  StartScene([] { engine::GameObject::Create("probe")->AddComponent<EscapeProbe>(); });
  EscapeProbe::seen = 0;
  engine::Input::QueueKeyDown(engine::Key::Escape);
  engine::Input::QueueKeyUp(engine::Key::Escape);
  Frames(2);
  // Exactly 1 after two frames: a key down is reported to the game in one frame only.
  EXPECT_EQ(EscapeProbe::seen, 1);
  ASSERT_TRUE(Presenter::ShowConsentForm([](bool) {}));
  engine::Input::QueueKeyDown(engine::Key::Escape);
  engine::Input::QueueKeyUp(engine::Key::Escape);
  Frames(2);
  EXPECT_EQ(EscapeProbe::seen, 1) << "the key went to the form, not to the game";
  EXPECT_TRUE(Presenter::covering());
}

}  // namespace
