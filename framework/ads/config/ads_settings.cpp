/*
 * Keeps a single settings object for the run and fills it from the stored configuration. In Json
 * mode Start adds a JsonServer, which calls StartLoadingJson as it wakes and EndLoadingJson when
 * it finishes; that merges the stored values, adds the mediation manager and announces the end. In
 * NoJson mode Start does a shorter merge and adds the manager itself.
 */
#include "framework/ads/config/ads_settings.h"

#include "framework/ads/config/canvas_loading.h"
#include "framework/ads/config/json_server.h"
#include "framework/ads/mediation/ads_manager.h"
#include "framework/ads/promo/more_apps.h"

namespace {

// The stored id when there is one, else the component's own.
void Resolve(std::string& id, const engine::StoredText& stored) {
  // An empty stored value counts as missing, so a blank id in a document cannot wipe out the
  // component's default.
  std::string value = stored.get();
  if (!value.empty()) id = std::move(value);
}

// Ends loading at most once per run, whatever calls EndLoadingJson.
engine::RunValue<bool> g_loadingEnded{false};

}  // namespace

void AdsSettings::Awake() {
  if (AdsSettings* first = instance.get(); first && first != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void AdsSettings::Start() {
  if (instance.get() != this) return;  // a copy on its way out
  if (ModeAds == Mode::NoJson) {
    MoreApps::Url = moreAppsURL;
    Resolve(UnityAds.GameId, units.adsManager.unityAds.GameId);
    Resolve(Applovin.sdkKey, units.adsManager.applovin.SdkKey);
    // The check keeps a manager already placed on the object from being doubled.
    if (!GetComponent<CorvaneGames::AdsManager::AdsManager>())
      gameObject().AddComponent<CorvaneGames::AdsManager::AdsManager>();
  } else if (!JsonServer::adUnitsLoaded) {
    gameObject().AddComponent<JsonServer>();
  }
  // A JsonServer added just above has not finished its download, so its spinner stays; this
  // removes one only when the document was dealt with earlier in the run.
  if (JsonServer::adUnitsLoaded)
    if (auto* spinner = CanvasLoading::instance.get()) spinner->DestroySelf();
}

void AdsSettings::StartLoadingJson() {
  if (canvasLoading) engine::Instantiate(canvasLoading);
}

void AdsSettings::EndLoadingJson() {
  // The flag is set before any work, because a second pass would multiply the times by 60 again
  // and add another manager.
  if (g_loadingEnded) return;
  g_loadingEnded = true;
  if (auto* spinner = CanvasLoading::instance.get()) spinner->DestroySelf();

  const auto& ads = units.settings.ads;
  if (ModeAds == Mode::Json) {
    testAds = ads.TestAds.get();
    settings.useTimeBanner = ads.useTimeBanner.get();
    settings.timeBanner = ads.timeBanner.get();
    settings.useTimeInterstitial = ads.useTimeInterstitial.get();
    settings.timeInterstitial = ads.timeInterstitial.get();
  }
  // Minutes become seconds in either mode: 2 turns into 120.
  settings.timeBanner *= 60;
  settings.timeInterstitial *= 60;

  const auto& m = units.adsManager;
  Resolve(Admob.bannerId, m.admob.BannerId);
  Resolve(Admob.interstitialId, m.admob.InterstitialId);
  Resolve(Admob.nativeId, m.admob.NativeId);
  Resolve(Admob.rewardId, m.admob.RewardId);
  Resolve(Applovin.sdkKey, m.applovin.SdkKey);
  Resolve(Applovin.bannerId, m.applovin.BannerId);
  Resolve(Applovin.interstitialId, m.applovin.InterstitialId);
  Resolve(Applovin.rewardId, m.applovin.RewardId);
  Resolve(UnityAds.GameId, m.unityAds.GameId);
  Resolve(UnityAds.bannerId, m.unityAds.BannerId);
  Resolve(UnityAds.interstitialId, m.unityAds.InterstitialId);
  Resolve(UnityAds.rewardId, m.unityAds.RewardId);

  // Added once ids and times are final, and before OnEndLoading, so handlers of that event find
  // the manager present.
  gameObject().AddComponent<CorvaneGames::AdsManager::AdsManager>();
  MoreApps::Url = units.settings.moreApps.Url.get();
  OnEndLoading.Raise();
}

bool AdsSettings::LoadingInProgress() { return JsonServer::loading_ && !g_loadingEnded; }
