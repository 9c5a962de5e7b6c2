/*
 * Drives the three MAX formats by ad unit id and holds no ad objects itself: the SDK keeps the ads
 * and is asked whether they are ready. Awake passes on consent and keywords and then starts the
 * SDK; once that reports back, OnSdkInitialized attaches the listeners. From then on load and show
 * results arrive as SDK events, are moved to the main thread, recorded, and in many cases raised
 * in the manager's slots. For banners, CekBanner remembers that one is loaded and gates showing,
 * hiding, destroying and loading again.
 */
#include "framework/ads/applovin/applovin.h"

#include <utility>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/mediation/consent_rule.h"
#include "framework/ads/mediation/on_main_thread.h"
#include "platform/adkits/applovin_kit.h"
#include "platform/adkits/consent_reader.h"

namespace CorvaneGames::Applovin {
namespace {

namespace kit = engine::adkits::max;
using Manager = CorvaneGames::AdsManager::AdsManager;
using AdsManager::AdFormat;
namespace Ev = AdsManager::AdEventName;

constexpr const char* kNet = "APPLOVIN";

void Trace(AdFormat f, std::string_view event, std::string_view detail = {}) {
  AdsManager::AdEvents::Record(f, kNet, event, detail);
}

std::string Describe(const kit::ErrorInfo& e) { return "code " + std::to_string(e.code) + ": " + e.message; }

}  // namespace

// Consent and keywords are set before Initialize so that the SDK already has them when it starts.
void Applovin::Awake() {
  GdprApplovin();
  instance = this;
  Initialize();
}

// Without a settings object the ids keep their old values. The SDK key is not read here but in
// Initialize, which Awake calls itself.
void Applovin::OnEnable() {
  if (const AdsSettings* settings = AdsSettings::instance.get()) {
    _Banner = settings->Applovin.bannerId;
    _Inters = settings->Applovin.interstitialId;
    _Reward = settings->Applovin.rewardId;
  }
}

// The SDK's events outlive this component, so its listeners must be taken off one by one. Clearing
// the list keeps a second call from removing the same tokens again.
void Applovin::OnDestroy() {
  for (auto& remove : removeListeners_) remove();
  removeListeners_.clear();
}

// The age-restricted and do-not-sell flags are fixed at false; the consent flag alone follows the
// stored purpose text.
void Applovin::GdprApplovin() {
  const std::string consent = engine::adkits::ReadPurposeConsents();
  kit::MaxSdk::SetIsAgeRestrictedUser(false);
  kit::MaxSdk::SetDoNotSell(false);
  // Purpose 1 decides, not the whole text: "0000000000" refuses every purpose.
  kit::MaxSdk::SetHasUserConsent(AdsManager::ConsentFromPurposeText(consent));
  AddHpk();
}

// The keywords are the same stored ones the AdMob adapter uses. Here they are set once for the
// whole SDK rather than per request, so they are those stored when Awake runs.
void Applovin::AddHpk() {
  const ServerUnits units;
  const auto& hpk = units.settings.hpkAdmob;
  kit::MaxSdk::SetTargetingKeywords({hpk.HPK1.get(), hpk.HPK2.get(), hpk.HPK3.get(), hpk.HPK4.get(), hpk.HPK5.get()});
}

void Applovin::Initialize() {
  const engine::Ref<Applovin> self(this);
  // Kept for the run, as the network's own initialisation listener is.
  kit::MaxSdkCallbacks::OnSdkInitializedEvent.Add(
      [self](kit::SdkConfiguration) { AdsManager::PostTo(self, [](Applovin& a) { a.OnSdkInitialized(); }); });
  // With no settings object _SdkKey keeps the value it already has. The key must be set before
  // InitializeSdk is called.
  if (const AdsSettings* settings = AdsSettings::instance.get()) _SdkKey = settings->Applovin.sdkKey;
  kit::MaxSdk::SetSdkKey(_SdkKey);
  kit::MaxSdk::InitializeSdk();
}

void Applovin::OnSdkInitialized() {
  // The initialisation event can reach this adapter more than once, for example after a second
  // Initialize. Without this check AddListeners would attach everything twice, and one watched ad
  // would raise OnEarned twice.
  if (initialized_) return;
  initialized_ = true;
  engine::Debug::Log("MAX SDK Initialized");
  AddListeners();
  AdsManager::AdEvents::RecordNetwork(kNet, Ev::kInitialized);
  Manager::CallBack.OnInitailizeComplete.Raise();
}

void Applovin::AddListeners() {
  const engine::Ref<Applovin> self(this);
  // Each network event becomes a main-thread call of `fn` on this adapter.
  auto listen = [this, self](auto& event, auto fn) {
    // The arguments are taken by value and moved into the posted call, because the SDK's own
    // objects may be gone by the time the main thread runs it. The handlers then receive them as
    // const references.
    const uint64_t token = event.Add([self, fn](auto... args) {
      AdsManager::PostTo(self, [fn, ... args = std::move(args)](Applovin& a) { fn(a, args...); });
    });
    // `event` refers to a static member of the SDK's callback classes, not to a local, so the
    // reference kept here is still valid when OnDestroy calls the remover.
    removeListeners_.push_back([&event, token] { event.Remove(token); });
  };
  using I = kit::MaxSdkCallbacks::Interstitial;
  using R = kit::MaxSdkCallbacks::Rewarded;
  using B = kit::MaxSdkCallbacks::Banner;

  listen(I::OnAdLoadedEvent,
         [](Applovin&, const std::string& id, const kit::AdInfo&) { Trace(AdFormat::Interstitial, Ev::kLoaded, id); });
  // A failed interstitial load is recorded but raises no slot; a failed banner load, further down,
  // does raise one.
  listen(I::OnAdLoadFailedEvent, [](Applovin&, const std::string&, const kit::ErrorInfo& e) {
    Trace(AdFormat::Interstitial, Ev::kLoadFailed, Describe(e));
  });
  listen(I::OnAdDisplayFailedEvent, [](Applovin&, const std::string&, const kit::ErrorInfo& e, const kit::AdInfo&) {
    Trace(AdFormat::Interstitial, Ev::kShowFailed, Describe(e));
  });
  listen(I::OnAdHiddenEvent, [](Applovin&, const std::string& id, const kit::AdInfo&) {
    Trace(AdFormat::Interstitial, Ev::kClosed, id);
    Manager::CallBack.Interstitial.OnClosed.Raise();
  });
  listen(I::OnAdDisplayedEvent,
         [](Applovin&, const std::string& id, const kit::AdInfo&) { Trace(AdFormat::Interstitial, Ev::kShown, id); });

  listen(R::OnAdLoadedEvent, [](Applovin&, const std::string& id, const kit::AdInfo&) {
    Trace(AdFormat::Rewarded, Ev::kLoaded, id);
    Manager::CallBack.Reward.OnLoaded.Raise();
  });
  listen(R::OnAdLoadFailedEvent, [](Applovin&, const std::string&, const kit::ErrorInfo& e) {
    Trace(AdFormat::Rewarded, Ev::kLoadFailed, Describe(e));
  });
  // Reached when an ad that was ready fails to display. ShowReward covers the other case, no ad
  // ready, with OnFailedShowBackup.
  listen(R::OnAdDisplayFailedEvent, [](Applovin&, const std::string&, const kit::ErrorInfo& e, const kit::AdInfo&) {
    Trace(AdFormat::Rewarded, Ev::kShowFailed, Describe(e));
    Manager::CallBack.Reward.OnFailedShow.Raise();
  });
  listen(R::OnAdHiddenEvent, [](Applovin&, const std::string& id, const kit::AdInfo&) {
    Trace(AdFormat::Rewarded, Ev::kClosed, id);
    Manager::CallBack.Reward.OnClosed.Raise();
  });
  // The reward is due when the network says the ad was watched, not when the
  // impression's revenue is paid (that happens for an ad closed early too).
  listen(R::OnAdReceivedRewardEvent, [](Applovin&, const std::string& id, const kit::Reward&, const kit::AdInfo&) {
    Trace(AdFormat::Rewarded, Ev::kEarned, id);
    Manager::CallBack.Reward.OnEarned.Raise();
  });
  listen(R::OnAdDisplayedEvent,
         [](Applovin&, const std::string& id, const kit::AdInfo&) { Trace(AdFormat::Rewarded, Ev::kShown, id); });

  listen(B::OnAdLoadedEvent, [](Applovin&, const std::string& id, const kit::AdInfo&) {
    Trace(AdFormat::Banner, Ev::kLoaded, id);
    // Set before the slot is raised, so a listener that calls ShowBanner straight away gets past
    // its check.
    CekBanner = true;
    Manager::CallBack.Banner.OnBannerCondition.Raise();
  });
  listen(B::OnAdLoadFailedEvent, [](Applovin&, const std::string&, const kit::ErrorInfo& e) {
    Trace(AdFormat::Banner, Ev::kLoadFailed, Describe(e));
    // No load starts while a banner is loaded, so a failure arriving then is
    // a request made before that banner came: it is still up, and must stay
    // hideable and destroyable.
    Manager::CallBack.Banner.OnBannerCondition.Raise();
  });
}

// Does nothing while a banner is loaded, so changing the position takes a DestroyBanner first.
void Applovin::LoadBanner(Posision pos) {
  if (CekBanner) return;
  if (pos != Posision::TOP && pos != Posision::BOTTOM) return;
  kit::MaxSdk::SetBannerWidth(_Banner, 320);
  kit::MaxSdk::CreateBanner(
      _Banner, pos == Posision::BOTTOM ? kit::BannerPosition::BottomCenter : kit::BannerPosition::TopCenter);
  Trace(AdFormat::Banner, Ev::kLoadRequest, _Banner);
  kit::MaxSdk::LoadBanner(_Banner);
}

void Applovin::ShowBanner() {
  if (CekBanner) {
    kit::MaxSdk::ShowBanner(_Banner);
    Trace(AdFormat::Banner, Ev::kShown, _Banner);
    return;
  }
  // CekBanner becomes true in the load listener, so a call made before the load is answered ends
  // up here.
  Trace(AdFormat::Banner, Ev::kShowFailed, "no banner loaded");
  Manager::CallBack.Banner.OnFailedShow.Raise();
}

void Applovin::HideBanner() {
  if (CekBanner) kit::MaxSdk::HideBanner(_Banner);
}

void Applovin::DestroyBanner() {
  if (!CekBanner) return;
  kit::MaxSdk::DestroyBanner(_Banner);
  // Cleared before OnDestroy is raised, so a listener that calls LoadBanner in response is not
  // turned away.
  CekBanner = false;
  Manager::CallBack.Banner.OnDestroy.Raise();
}

// The answer comes through the listeners, which are attached once OnSdkInitialized has run.
void Applovin::LoadInterstitial() {
  Trace(AdFormat::Interstitial, Ev::kLoadRequest, _Inters);
  kit::MaxSdk::LoadInterstitial(_Inters);
}

// Passing the ad to the SDK is not yet an impression: kShown is recorded by the displayed
// listener, and a display failure by its own.
void Applovin::ShowInterstitial() {
  if (kit::MaxSdk::IsInterstitialReady(_Inters)) {
    kit::MaxSdk::ShowInterstitial(_Inters);
    return;
  }
  Trace(AdFormat::Interstitial, Ev::kShowFailed, "no interstitial ready");
  Manager::CallBack.Interstitial.OnFailedShow.Raise();
}

void Applovin::LoadReward() {
  Trace(AdFormat::Rewarded, Ev::kLoadRequest, _Reward);
  kit::MaxSdk::LoadRewardedAd(_Reward);
}

void Applovin::ShowReward() {
  if (kit::MaxSdk::IsRewardedAdReady(_Reward)) {
    kit::MaxSdk::ShowRewardedAd(_Reward);
    return;
  }
  Trace(AdFormat::Rewarded, Ev::kShowFailed, "no rewarded ad ready");
  Manager::CallBack.Reward.OnFailedShowBackup.Raise();
}

// Apart from the initialised and banner-loaded flags, the values are asked of the SDK on each
// call, so they reflect its state at that moment.
AdsManager::AdapterState Applovin::State() const {
  AdsManager::AdapterState s;
  s.network = kNet;
  s.present = true;
  s.initialized = initialized_;
  s.bannerLoaded = CekBanner;
  s.bannerShown = kit::MaxSdk::IsBannerShowing(_Banner);
  s.interstitialReady = kit::MaxSdk::IsInterstitialReady(_Inters);
  s.rewardedReady = kit::MaxSdk::IsRewardedAdReady(_Reward);
  return s;
}

}  // namespace CorvaneGames::Applovin
