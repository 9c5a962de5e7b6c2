/*
 * Drives the three AdMob formats through one held object each: loading replaces the object,
 * showing uses it, and closing or a failure drops it. Awake starts the SDK and OnEnable picks the
 * unit ids that later loads use. SDK callbacks go through PostTo before they touch the adapter, so
 * its pointers and request numbers are not changed from a callback's own thread. Handlers that
 * drop an ad first check that it is still the held one, since a newer load may have replaced it
 * meanwhile. GdprAdmob runs a separate chain for the consent form.
 */
#include "framework/ads/admob/admob_ads.h"

#include <utility>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/mediation/on_main_thread.h"
#include "platform/system/application.h"

namespace CorvaneGames::Admob {
namespace {

namespace kit = engine::adkits::admob;
using AdsManager::AdFormat;
using AdsManager::AdEventName::kClosed;
using AdsManager::AdEventName::kEarned;
using AdsManager::AdEventName::kLoaded;
using AdsManager::AdEventName::kLoadFailed;
using AdsManager::AdEventName::kLoadRequest;
using AdsManager::AdEventName::kShowFailed;
using AdsManager::AdEventName::kShown;
using Manager = CorvaneGames::AdsManager::AdsManager;

constexpr const char* kNet = "ADMOB";

// The detail is the ad unit id for requests, loads, impressions, closes and rewards, and the
// reason in words for failures.
void Trace(AdFormat f, std::string_view event, std::string_view detail = {}) {
  AdsManager::AdEvents::Record(f, kNet, event, detail);
}

std::string Describe(const kit::AdError& e) { return "code " + std::to_string(e.code) + ": " + e.message; }

// Two loads of a format can be in flight and answer in either order: the ad
// of the later request is kept and the other destroyed. Returns whether `ad`
// (from request `number`) is now the one held.
template <class Ad>
bool HoldIfLatest(std::shared_ptr<Ad>& held, uint64_t& heldNumber, const std::shared_ptr<Ad>& ad, uint64_t number) {
  // With requests 1 and 2 in flight, if 2 answers first it is held with number 2, and ad 1 is then
  // destroyed because 2 > 1. If 1 answers first it is held until ad 2 replaces it. The test of
  // `held` matters because heldNumber outlives the ad: once ad 2 has been shown and dropped, a
  // late ad 1 is kept, as nothing newer is there to protect.
  if (held && heldNumber > number) {
    ad->Destroy();
    return false;
  }
  if (held) held->Destroy();
  held = ad;
  heldNumber = number;
  return true;
}

}  // namespace

// Initialize uses no unit id, so it can run here without waiting for OnEnable to fill them in.
void AdmobAds::Awake() {
  instance = this;
  Initialize();
}

// Without a settings object the ids keep the values they had. They are copied, so a later change
// in the settings reaches the loads only when this runs again.
void AdmobAds::OnEnable() {
  const AdsSettings* settings = AdsSettings::instance.get();
  if (!settings) return;
  if (settings->testAds) {
    _Banner = idBannerTest;
    _Inters = idIntersTest;
    _Reward = idRewardTest;
  } else {
    _Banner = settings->Admob.bannerId;
    _Inters = settings->Admob.interstitialId;
    _Reward = settings->Admob.rewardId;
  }
}

// Goes through DestroyBanner, so Banner.OnDestroy is raised when a view still exists; the two
// full-screen ads are dropped without raising anything.
void AdmobAds::OnDestroy() {
  DestroyBanner();
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
}

void AdmobAds::Initialize() {
  const engine::Ref<AdmobAds> self(this);
  kit::MobileAds::Initialize([self] {
    // The SDK's answer may come on another thread, so both the flag and the callback slot wait for
    // the main thread. The lambda holds a Ref rather than a bare pointer because it can run long
    // after this method has returned.
    AdsManager::PostTo(self, [](AdmobAds& a) {
      a.initialized_ = true;
      engine::Debug::Log("Sukses Initialize ADMOB");
      AdsManager::AdEvents::RecordNetwork(kNet, AdsManager::AdEventName::kInitialized);
      Manager::CallBack.OnInitailizeComplete.Raise();
    });
  });
}

// Reads the five stored keywords through a new ServerUnits for each request, so a load uses what
// is stored at that moment. Empty keywords are not filtered out here.
void AdmobAds::AddHPK(kit::AdRequest& adRequest) const {
  const ServerUnits units;
  const auto& hpk = units.settings.hpkAdmob;
  for (const engine::StoredText* k : {&hpk.HPK1, &hpk.HPK2, &hpk.HPK3, &hpk.HPK4, &hpk.HPK5})
    adRequest.keywords.insert(k->get());
}

void AdmobAds::LoadBanner(Posision pos) {
  // The old view goes before the position is checked, so a position other than TOP or BOTTOM
  // leaves no banner at all. Unlike DestroyBanner, this replacement does not raise
  // Banner.OnDestroy.
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  if (pos != Posision::TOP && pos != Posision::BOTTOM) return;
  bannerView = kit::BannerView::Create(_Banner, kit::AdSize::Banner(),
                                       pos == Posision::BOTTOM ? kit::AdPosition::Bottom : kit::AdPosition::Top);
  const engine::Ref<AdmobAds> self(this);
  // The handlers are stored in the view itself, so a shared_ptr captured in them would make the
  // view keep itself alive. The weak pointer also identifies the view: one that has been replaced
  // no longer equals bannerView.
  std::weak_ptr<kit::BannerView> weak = bannerView;
  bannerView->OnBannerAdLoaded.Add([self, weak] {
    AdsManager::PostTo(self, [weak](AdmobAds& a) {
      if (!a.bannerView || a.bannerView != weak.lock()) return;  // replaced meanwhile
      Trace(AdFormat::Banner, kLoaded, a._Banner);
      // A loaded banner stays hidden until ShowBanner is called. Hiding also clears cekShowBanner,
      // which may still be true from the previous view and would make ShowBanner return early.
      a.HideBanner();
      Manager::CallBack.Banner.OnBannerCondition.Raise();
    });
  });
  bannerView->OnBannerAdLoadFailed.Add([self, weak](kit::AdError error) {
    AdsManager::PostTo(self, [weak, error = std::move(error)](AdmobAds& a) {
      if (!a.bannerView || a.bannerView != weak.lock()) return;
      Trace(AdFormat::Banner, kLoadFailed, Describe(error));
      a.bannerView->Destroy();
      // Success and failure raise the same slot, so the view is dropped first: a listener that
      // then reads State finds bannerLoaded false, and ShowBanner takes its failure path.
      a.bannerView.reset();
      Manager::CallBack.Banner.OnBannerCondition.Raise();
    });
  });
  kit::AdRequest request;
  AddHPK(request);
  Trace(AdFormat::Banner, kLoadRequest, _Banner);
  bannerView->LoadAd(request);
}

void AdmobAds::ShowBanner() {
  if (!bannerView) {
    Trace(AdFormat::Banner, kShowFailed, "no banner view");
    Manager::CallBack.Banner.OnFailedShow.Raise();
    return;
  }
  // A banner already marked as shown is left alone, so repeated calls do not record further
  // impressions.
  if (cekShowBanner) return;
  bannerView->Show();
  cekShowBanner = true;
  Trace(AdFormat::Banner, kShown, _Banner);
  engine::Debug::LogWarning("Show Banner Admob");
}

void AdmobAds::HideBanner() {
  if (!bannerView) return;
  bannerView->Hide();
  cekShowBanner = false;
}

void AdmobAds::DestroyBanner() {
  if (!bannerView) return;
  bannerView->Destroy();
  // Reset before the slot is raised, so a listener already finds the banner gone and may ask for a
  // new one.
  bannerView.reset();
  Manager::CallBack.Banner.OnDestroy.Raise();
}

void AdmobAds::LoadInterstitial() {
  // The current ad is given up before the new request is made, so until the answer arrives
  // ShowInterstitial reports failure. This also means that an ad found in the slot when an answer
  // arrives was put there after that request began.
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
  kit::AdRequest request;
  AddHPK(request);
  Trace(AdFormat::Interstitial, kLoadRequest, _Inters);
  const engine::Ref<AdmobAds> self(this);
  // The first request gets number 1. The number travels with the callback, so HoldIfLatest can
  // tell the age of an answer whatever order the answers arrive in.
  const uint64_t number = ++intersRequests_;
  kit::InterstitialAd::Load(
      _Inters, request, [self, number](std::shared_ptr<kit::InterstitialAd> ad, std::optional<kit::AdError> error) {
        AdsManager::PostTo(self, [number, ad = std::move(ad), error = std::move(error)](AdmobAds& a) {
          if (error || !ad) {
            // Whatever is held now came from a later request (this one dropped
            // the ad before it): a late failure of an older one leaves it alone.
            Trace(AdFormat::Interstitial, kLoadFailed, error ? Describe(*error) : "no ad");
            return;
          }
          Trace(AdFormat::Interstitial, kLoaded, a._Inters);
          // The load is recorded even when the ad is then discarded. The handlers below are
          // attached just to an ad that is kept, and on the main thread, before any later
          // ShowInterstitial can use it.
          if (!HoldIfLatest(a.interstitial, a.intersHeld_, ad, number)) return;
          const engine::Ref<AdmobAds> owner(&a);
          std::weak_ptr<kit::InterstitialAd> weak = ad;
          ad->OnAdFullScreenContentOpened.Add([owner] {
            AdsManager::PostTo(owner, [](AdmobAds& b) { Trace(AdFormat::Interstitial, kShown, b._Inters); });
          });
          ad->OnAdFullScreenContentClosed.Add([owner, weak] {
            AdsManager::PostTo(owner, [weak](AdmobAds& b) {
              // Another LoadInterstitial may have emptied or refilled the slot while this ad was
              // on screen; without the comparison, closing the old ad would destroy the new one.
              // The close is recorded and raised in either case.
              if (b.interstitial && b.interstitial == weak.lock()) {
                b.interstitial->Destroy();
                b.interstitial.reset();
              }
              Trace(AdFormat::Interstitial, kClosed, b._Inters);
              Manager::CallBack.Interstitial.OnClosed.Raise();
            });
          });
          ad->OnAdFullScreenContentFailed.Add([owner, weak](kit::AdError e) {
            AdsManager::PostTo(owner, [weak, e = std::move(e)](AdmobAds& b) {
              if (b.interstitial && b.interstitial == weak.lock()) {
                b.interstitial->Destroy();
                b.interstitial.reset();
              }
              Trace(AdFormat::Interstitial, kShowFailed, Describe(e));
            });
          });
        });
      });
}

// A successful call records nothing here: the impression is recorded by the opened handler once
// the ad is really on screen.
void AdmobAds::ShowInterstitial() {
  if (interstitial && interstitial->CanShowAd()) {
    interstitial->Show();
    return;
  }
  Trace(AdFormat::Interstitial, kShowFailed, "no interstitial ready");
  Manager::CallBack.Interstitial.OnFailedShow.Raise();
}

// Works as LoadInterstitial does, with its own request counter and held number, so the two formats
// never affect each other's order. It also reports a kept ad through Reward.OnLoaded.
void AdmobAds::LoadReward() {
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
  kit::AdRequest request;
  AddHPK(request);
  Trace(AdFormat::Rewarded, kLoadRequest, _Reward);
  const engine::Ref<AdmobAds> self(this);
  const uint64_t number = ++rewardRequests_;
  kit::RewardedAd::Load(
      _Reward, request, [self, number](std::shared_ptr<kit::RewardedAd> ad, std::optional<kit::AdError> error) {
        AdsManager::PostTo(self, [number, ad = std::move(ad), error = std::move(error)](AdmobAds& a) {
          if (error || !ad) {
            // Whatever is held now came from a later request (this one dropped
            // the ad before it): a late failure of an older one leaves it alone.
            Trace(AdFormat::Rewarded, kLoadFailed, error ? Describe(*error) : "no ad");
            return;
          }
          Trace(AdFormat::Rewarded, kLoaded, a._Reward);
          if (!HoldIfLatest(a.rewardedAd, a.rewardHeld_, ad, number)) return;
          const engine::Ref<AdmobAds> owner(&a);
          std::weak_ptr<kit::RewardedAd> weak = ad;
          ad->OnAdFullScreenContentOpened.Add([owner] {
            AdsManager::PostTo(owner, [](AdmobAds& b) { Trace(AdFormat::Rewarded, kShown, b._Reward); });
          });
          ad->OnAdFullScreenContentClosed.Add([owner, weak] {
            AdsManager::PostTo(owner, [weak](AdmobAds& b) {
              if (b.rewardedAd && b.rewardedAd == weak.lock()) {
                b.rewardedAd->Destroy();
                b.rewardedAd.reset();
              }
              Trace(AdFormat::Rewarded, kClosed, b._Reward);
              Manager::CallBack.Reward.OnClosed.Raise();
            });
          });
          ad->OnAdFullScreenContentFailed.Add([owner, weak](kit::AdError e) {
            AdsManager::PostTo(owner, [weak, e = std::move(e)](AdmobAds& b) {
              if (b.rewardedAd && b.rewardedAd == weak.lock()) {
                b.rewardedAd->Destroy();
                b.rewardedAd.reset();
              }
              Trace(AdFormat::Rewarded, kShowFailed, Describe(e));
              Manager::CallBack.Reward.OnFailedShow.Raise();
            });
          });
          // Raised last, when the ad is held and its handlers are attached, so a listener may call
          // ShowReward at once. An ad rejected by HoldIfLatest does not get this far and raises
          // nothing.
          Manager::CallBack.Reward.OnLoaded.Raise();
        });
      });
}

void AdmobAds::ShowReward() {
  if (rewardedAd && rewardedAd->CanShowAd()) {
    const engine::Ref<AdmobAds> self(this);
    // The reward has its own callback, separate from the closed handler, so an ad closed without
    // earning it raises OnClosed but not OnEarned.
    rewardedAd->Show([self](const kit::Reward&) {
      AdsManager::PostTo(self, [](AdmobAds& a) {
        Trace(AdFormat::Rewarded, kEarned, a._Reward);
        Manager::CallBack.Reward.OnEarned.Raise();
      });
    });
    return;
  }
  Trace(AdFormat::Rewarded, kShowFailed, "no rewarded ad ready");
  // Having no ad to show raises OnFailedShowBackup, while an ad that fails as it opens raises
  // OnFailedShow, so listeners can tell the two cases apart.
  Manager::CallBack.Reward.OnFailedShowBackup.Raise();
}

AdsManager::AdapterState AdmobAds::State() const {
  AdsManager::AdapterState s;
  s.network = kNet;
  s.present = true;
  s.initialized = initialized_;
  s.bannerLoaded = bannerView && bannerView->loaded();
  // All three must agree: a view exists, the kit reports it visible, and ShowBanner was called
  // since the last hide.
  s.bannerShown = bannerView && bannerView->visible() && cekShowBanner;
  s.interstitialReady = interstitial && interstitial->CanShowAd();
  s.rewardedReady = rewardedAd && rewardedAd->CanShowAd();
  return s;
}

}  // namespace CorvaneGames::Admob

void GdprAdmob::Start() {
  namespace ump = engine::adkits::ump;
  if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
  ump::ConsentRequestParameters request;
  request.TagForUnderAgeOfConsent = false;
  const engine::Ref<GdprAdmob> self(this);
  ump::ConsentInformation::Update(request, [self](std::optional<ump::FormError> error) {
    CorvaneGames::AdsManager::PostTo(self, [error = std::move(error)](GdprAdmob& g) {
      if (error) {
        engine::Debug::LogError(error->message);
        return;
      }
      // When no form is available the flow ends here without an error.
      if (ump::ConsentInformation::IsConsentFormAvailable()) g.LoadForm();
    });
  });
}

// Each round loads a form and shows it while the status is Required. A form dismissed without
// error starts another round, which reads the status again: if it is no longer Required, the new
// form is kept in _consentForm but not shown. An error in loading or dismissing ends the chain,
// and nothing here retries it.
void GdprAdmob::LoadForm() {
  namespace ump = engine::adkits::ump;
  const engine::Ref<GdprAdmob> self(this);
  ump::ConsentForm::Load([self](std::shared_ptr<ump::ConsentForm> form, std::optional<ump::FormError> error) {
    CorvaneGames::AdsManager::PostTo(self, [form = std::move(form), error = std::move(error)](GdprAdmob& g) {
      if (error || !form) {
        engine::Debug::LogError(error ? error->message : "no consent form");
        return;
      }
      g._consentForm = form;
      if (ump::ConsentInformation::GetConsentStatus() != ump::ConsentStatus::Required) return;
      const engine::Ref<GdprAdmob> owner(&g);
      form->Show([owner](std::optional<ump::FormError> dismissError) {
        CorvaneGames::AdsManager::PostTo(owner, [dismissError = std::move(dismissError)](GdprAdmob& h) {
          if (dismissError) {
            engine::Debug::LogError(dismissError->message);
            return;
          }
          h.LoadForm();
        });
      });
    });
  });
}
