/*
 * Connects the Unity Ads kit to the ad manager's shared callback record. Awake builds one
 * listener, sets the privacy values and starts the kit; full-screen loads and shows pass that same
 * listener along. Its notifications cross to the main thread through PostTo and reach the
 * adapter's methods of the same names, which record events and raise callbacks on
 * Manager::CallBack. Since interstitial and rewarded ads share the listener, the handlers tell
 * them apart by comparing the placement id with those OnEnable took from the settings. Banners go
 * their own way, with callbacks handed over in their load options.
 */
#include "framework/ads/unityads/unity_ads.h"

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/mediation/consent_rule.h"
#include "framework/ads/mediation/on_main_thread.h"
#include "platform/adkits/consent_reader.h"
#include "platform/adkits/unity_kit.h"

namespace CorvaneGames::UnityAds {
namespace {

namespace kit = engine::adkits::unity;
using Manager = CorvaneGames::AdsManager::AdsManager;
using AdsManager::AdFormat;
namespace Ev = AdsManager::AdEventName;

constexpr const char* kNet = "UNITY";

void Trace(AdFormat f, std::string_view event, std::string_view detail = {}) {
  AdsManager::AdEvents::Record(f, kNet, event, detail);
}

}  // namespace

// The network calls its listeners on its own thread; this one carries every
// notification over to the adapter on the main thread.
struct UnityAds::Listener : kit::IUnityAdsInitializationListener,
                            kit::IUnityAdsLoadListener,
                            kit::IUnityAdsShowListener {
  explicit Listener(engine::Ref<UnityAds> a) : adapter(std::move(a)) {}
  // The listener is shared with the kit and can outlive the adapter, so it holds a Ref that PostTo
  // can test, not a plain pointer.
  engine::Ref<UnityAds> adapter;

  void OnInitializationComplete() override {
    AdsManager::PostTo(adapter, [](UnityAds& u) { u.OnInitializationComplete(); });
  }
  void OnInitializationFailed(kit::UnityAdsInitializationError error, const std::string& message) override {
    // The posted function runs after this call has returned, so it carries its own copies of the
    // texts instead of references to the arguments. The other notifications do the same.
    AdsManager::PostTo(adapter, [e = std::string(kit::ToString(error)), message](UnityAds& u) {
      u.OnInitializationFailed(e, message);
    });
  }
  void OnUnityAdsAdLoaded(const std::string& placementId) override {
    AdsManager::PostTo(adapter, [placementId](UnityAds& u) { u.OnUnityAdsAdLoaded(placementId); });
  }
  void OnUnityAdsFailedToLoad(const std::string& placementId, kit::UnityAdsLoadError error,
                              const std::string& message) override {
    AdsManager::PostTo(adapter, [placementId, e = std::string(kit::ToString(error)), message](UnityAds& u) {
      u.OnUnityAdsFailedToLoad(placementId, e, message);
    });
  }
  void OnUnityAdsShowFailure(const std::string& placementId, kit::UnityAdsShowError error,
                             const std::string& message) override {
    AdsManager::PostTo(adapter, [placementId, e = std::string(kit::ToString(error)), message](UnityAds& u) {
      u.OnUnityAdsShowFailure(placementId, e, message);
    });
  }
  void OnUnityAdsShowStart(const std::string& placementId) override {
    AdsManager::PostTo(adapter, [placementId](UnityAds& u) { u.OnUnityAdsShowStart(placementId); });
  }
  // Clicks are neither recorded nor passed on.
  void OnUnityAdsShowClick(const std::string&) override {}
  void OnUnityAdsShowComplete(const std::string& placementId, kit::UnityAdsShowCompletionState state) override {
    // The state is reduced to two flags. Any state other than these two leaves both false, and the
    // adapter then raises nothing.
    const bool completed = state == kit::UnityAdsShowCompletionState::COMPLETED;
    const bool skipped = state == kit::UnityAdsShowCompletionState::SKIPPED;
    AdsManager::PostTo(adapter, [placementId, completed, skipped](UnityAds& u) {
      u.OnUnityAdsShowComplete(placementId, completed, skipped);
    });
  }
};

void UnityAds::Awake() {
  // The order matters: InitializeAds passes listener_ to the kit, so it must exist by then, and
  // GdprUnityAds comes first so that the privacy values are set before the kit starts.
  listener_ = std::make_shared<Listener>(engine::Ref<UnityAds>(this));
  GdprUnityAds();
  instance = this;
  InitializeAds();
}

void UnityAds::OnEnable() {
  // Without settings the ids keep the values they had.
  if (const AdsSettings* settings = AdsSettings::instance.get()) {
    _banner = settings->UnityAds.bannerId;
    _inters = settings->UnityAds.interstitialId;
    _reward = settings->UnityAds.rewardId;
  }
}

void UnityAds::OnDestroy() { DestroyBanner(); }

void UnityAds::GdprUnityAds() {
  const std::string consent = engine::adkits::ReadPurposeConsents();
  kit::MetaData privacy("privacy");
  privacy.Set("useroveragelimit", "true");
  kit::Advertisement::SetMetaData(privacy);
  // Purpose 1 decides, not the whole text: "0000000000" refuses every purpose.
  kit::MetaData gdpr("gdpr");
  // A text such as "0111111111" still gives "false", because the first digit alone counts.
  gdpr.Set("consent", AdsManager::ConsentFromPurposeText(consent) ? "true" : "false");
  kit::Advertisement::SetMetaData(gdpr);
}

void UnityAds::InitializeAds() {
  std::string gameId;
  bool testMode = false;
  if (const AdsSettings* settings = AdsSettings::instance.get()) {
    gameId = settings->UnityAds.GameId;
    testMode = settings->testAds;
  }
  // This only starts the work; the outcome arrives later through the listener, and State reports
  // the network as initialized only after OnInitializationComplete.
  kit::Advertisement::Initialize(gameId, testMode, listener_);
}

AdFormat UnityAds::FormatOf(const std::string& placementId) const {
  // An id configured for both formats counts as interstitial, and so does an unknown one. The
  // result only labels recorded events; the handlers that choose a callback compare the ids
  // themselves.
  return placementId == _reward && placementId != _inters ? AdFormat::Rewarded : AdFormat::Interstitial;
}

void UnityAds::OnInitializationComplete() {
  // Set before the callback goes out, so a listener that asks for State while handling it already
  // sees the network as initialized.
  initialized_ = true;
  engine::Debug::Log("Unity Ads initialization complete.");
  AdsManager::AdEvents::RecordNetwork(kNet, Ev::kInitialized);
  Manager::CallBack.OnInitailizeComplete.Raise();
}

void UnityAds::OnInitializationFailed(const std::string& error, const std::string& message) {
  // No callback is raised here, so those waiting for OnInitailizeComplete hear nothing from this
  // network.
  engine::Debug::Log("Unity Ads Initialization Failed: " + error + " - " + message);
}

void UnityAds::OnUnityAdsAdLoaded(const std::string& placementId) {
  Trace(FormatOf(placementId), Ev::kLoaded, placementId);
  Manager::CallBack.Reward.OnLoaded.Raise();
}

void UnityAds::OnUnityAdsFailedToLoad(const std::string& placementId, const std::string& error,
                                      const std::string& message) {
  Trace(FormatOf(placementId), Ev::kLoadFailed, placementId + ": " + error + " - " + message);
}

void UnityAds::OnUnityAdsShowFailure(const std::string& placementId, const std::string& error,
                                     const std::string& message) {
  const std::string detail = placementId + ": " + error + " - " + message;
  if (placementId == _inters) {
    Trace(AdFormat::Interstitial, Ev::kShowFailed, detail);
    Manager::CallBack.Interstitial.OnFailedShow.Raise();
  }
  if (placementId == _reward) {
    Trace(AdFormat::Rewarded, Ev::kShowFailed, detail);
    // This raises OnFailedShowBackup, not the OnFailedShow that RewardPanel listens to, so the
    // panel does not learn of the failure directly from here.
    Manager::CallBack.Reward.OnFailedShowBackup.Raise();
  }
}

void UnityAds::OnUnityAdsShowStart(const std::string& placementId) {
  Trace(FormatOf(placementId), Ev::kShown, placementId);
}

void UnityAds::OnUnityAdsShowComplete(const std::string& placementId, bool completed, bool skipped) {
  // Completed and skipped interstitials both count as closed; only the recorded detail differs.
  if (placementId == _inters && completed) {
    Trace(AdFormat::Interstitial, Ev::kClosed, placementId + " completed");
    Manager::CallBack.Interstitial.OnClosed.Raise();
  }
  if (placementId == _inters && skipped) {
    Trace(AdFormat::Interstitial, Ev::kClosed, placementId + " skipped");
    Manager::CallBack.Interstitial.OnClosed.Raise();
  }
  if (placementId == _reward && completed) {
    Trace(AdFormat::Rewarded, Ev::kEarned, placementId);
    // Earned goes out before closed, so a listening RewardPanel raises its reward and starts its
    // countdown before OnClosed hides it.
    Manager::CallBack.Reward.OnEarned.Raise();
    Trace(AdFormat::Rewarded, Ev::kClosed, placementId + " completed");
    Manager::CallBack.Reward.OnClosed.Raise();
  }
  // A skipped ad reports only the close, so nothing is paid.
  if (placementId == _reward && skipped) {
    Trace(AdFormat::Rewarded, Ev::kClosed, placementId + " skipped");
    Manager::CallBack.Reward.OnClosed.Raise();
  }
}

void UnityAds::LoadBanner(Posision posision) {
  if (posision == Posision::TOP) {
    kit::Advertisement::Banner::SetPosition(kit::Advertisement::BannerPosition::TOP_CENTER);
  } else if (posision == Posision::BOTTOM) {
    kit::Advertisement::Banner::SetPosition(kit::Advertisement::BannerPosition::BOTTOM_CENTER);
  } else {
    // A position other than TOP or BOTTOM loads nothing, records nothing and raises no callback.
    return;
  }
  // The callbacks can arrive after the adapter is gone, so they capture a Ref and let PostTo drop
  // them.
  const engine::Ref<UnityAds> self(this);
  kit::Advertisement::BannerLoadOptions options;
  options.loadCallback = [self] {
    AdsManager::PostTo(self, [](UnityAds& u) {
      Trace(AdFormat::Banner, Ev::kLoaded, u._banner);
      Manager::CallBack.Banner.OnBannerCondition.Raise();
    });
  };
  options.errorCallback = [self](const std::string& message) {
    AdsManager::PostTo(self, [message](UnityAds&) {
      Trace(AdFormat::Banner, Ev::kLoadFailed, message);
      // Failure raises the same callback as success: it tells listeners that the load has ended,
      // not how. The recorded event, or bannerLoaded in State, tells the two apart.
      Manager::CallBack.Banner.OnBannerCondition.Raise();
    });
  };
  // Recorded before the call, so the request stands ahead of its outcome in the record.
  Trace(AdFormat::Banner, Ev::kLoadRequest, _banner);
  kit::Advertisement::Banner::Load(_banner, std::move(options));
}

void UnityAds::ShowBanner() {
  if (kit::Advertisement::Banner::isLoaded()) {
    // All three callbacks are empty, so the show is recorded right after the call and not on a
    // report from the kit.
    kit::Advertisement::Banner::Show(_banner, kit::Advertisement::BannerOptions{[] {}, [] {}, [] {}});
    Trace(AdFormat::Banner, Ev::kShown, _banner);
    return;
  }
  Trace(AdFormat::Banner, Ev::kShowFailed, "banner not loaded");
  Manager::CallBack.Banner.OnFailedShow.Raise();
}

// With false the banner is only hidden and can be shown again; DestroyBanner passes true to
// discard it.
void UnityAds::HideBannerAd() { kit::Advertisement::Banner::Hide(false); }

void UnityAds::DestroyBanner() {
  // With no banner loaded, OnDestroy is not raised either.
  if (!kit::Advertisement::Banner::isLoaded()) return;
  kit::Advertisement::Banner::Hide(true);
  Manager::CallBack.Banner.OnDestroy.Raise();
}

void UnityAds::LoadInterstitial() {
  Trace(AdFormat::Interstitial, Ev::kLoadRequest, _inters);
  kit::Advertisement::Load(_inters, listener_);
}

// Nothing is recorded here; the start, the failure or the end of the show comes back through
// listener_.
void UnityAds::ShowInterstitial() { kit::Advertisement::Show(_inters, listener_); }

void UnityAds::LoadReward() {
  Trace(AdFormat::Rewarded, Ev::kLoadRequest, _reward);
  kit::Advertisement::Load(_reward, listener_);
}

void UnityAds::ShowReward() { kit::Advertisement::Show(_reward, listener_); }

AdsManager::AdapterState UnityAds::State() const {
  AdsManager::AdapterState s;
  s.network = kNet;
  s.present = true;
  // This is the adapter's own flag, while the values below are asked of the kit at each call, for
  // the ids in use at that moment.
  s.initialized = initialized_;
  s.bannerLoaded = kit::Advertisement::Banner::isLoaded();
  s.bannerShown = kit::Advertisement::Banner::isShowing();
  s.interstitialReady = kit::Advertisement::IsReady(_inters);
  s.rewardedReady = kit::Advertisement::IsReady(_reward);
  return s;
}

}  // namespace CorvaneGames::UnityAds
