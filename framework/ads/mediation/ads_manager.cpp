#include "framework/ads/mediation/ads_manager.h"

#include <limits>

#include "framework/ads/admob/admob_ads.h"
#include "framework/ads/applovin/applovin.h"
#include "framework/ads/config/ads_settings.h"
#include "framework/ads/mediation/consent_rule.h"
#include "framework/ads/unityads/unity_ads.h"
#include "platform/adkits/consent_reader.h"
#include "platform/adkits/unity_kit.h"
#include "platform/core/world.h"

namespace CorvaneGames::AdsManager {
namespace {

using Admob::AdmobAds;
using Applovin::Applovin;
using UnityAds::UnityAds;
namespace Ev = AdEventName;

const bool kResetRegistered = [] {
  engine::detail::RegisterResetHook([] { AdsManager::CallBack = MyCallBack{}; });
  return true;
}();

constexpr const char* kDefaults[3] = {"ADMOB", "APPLOVIN", "UNITY"};
constexpr const char* kStepNames[3] = {"First", "Backup1", "Backup2"};

bool IsNetworkKey(const std::string& key) { return key == "ADMOB" || key == "APPLOVIN" || key == "UNITY"; }

std::string KeyOrDefault(const std::string& ads, const std::string& defaultAds) {
  return IsNetworkKey(ads) ? ads : defaultAds;
}

const ServerUnits::SettingsGroup::Order& StoredOrder(const ServerUnits& units, AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return units.settings.ads.Banner;
    case AdFormat::Interstitial:
      return units.settings.ads.Interstitial;
    case AdFormat::Rewarded:
      return units.settings.ads.Reward;
  }
  return units.settings.ads.Banner;
}

// The stored key of one step of a format's order, read at the moment of use.
std::string StoredKey(AdFormat format, int step) {
  static const ServerUnits units;  // accessors only: every get() reads the store
  const auto& order = StoredOrder(units, format);
  const engine::StoredText* keys[3] = {&order.First, &order.Backup1, &order.Backup2};
  return keys[step]->get();
}

// The network the used-up order asked last.
std::string LastNetwork(AdFormat format) { return KeyOrDefault(StoredKey(format, 2), kDefaults[2]); }

void TraceShowRequest(AdFormat format, int step, const std::string& stored) {
  const std::string network = KeyOrDefault(stored, kDefaults[step]);
  const bool present = (network == "ADMOB" && AdmobAds::instance) || (network == "APPLOVIN" && Applovin::instance) ||
                       (network == "UNITY" && UnityAds::instance);
  std::string detail = kStepNames[step];
  if (network != stored) detail += stored.empty() ? " (default)" : " (default; stored \"" + stored + "\")";
  if (!present) detail += " (no adapter)";
  AdEvents::Record(format, network, Ev::kShowRequest, detail);
}

}  // namespace

// --- lifecycle ---

void AdsManager::Awake() {
  (void)kResetRegistered;
  instance = this;
}

void AdsManager::OnEnable() {
  CallBack.Banner.OnFailedShow.Assign(this, &AdsManager::OnFailedShowBanner);
  CallBack.Banner.OnBannerCondition.Assign(this, &AdsManager::OnBannerCondition);
  CallBack.Banner.OnDestroy.Assign(this, &AdsManager::OnDestroyBannerGate);
  CallBack.Interstitial.OnFailedShow.Assign(this, &AdsManager::OnFailedIntersShowALL);
  CallBack.Interstitial.OnClosed.Assign(this, &AdsManager::OnClosedInterstitialGate);
  CallBack.Reward.OnFailedShowBackup.Assign(this, &AdsManager::OnFailedShowReward);
  if (const AdsSettings* settings = AdsSettings::instance.get()) {
    intersTime = settings->settings.timeInterstitial;
    bannerTime = settings->settings.timeBanner;
    useBannerTime = settings->settings.useTimeBanner;
    useIntersTime = settings->settings.useTimeInterstitial;
    intersInterval_ = intersTime;
    bannerInterval_ = bannerTime;
  }
}

void AdsManager::Start() {
  started_ = true;
  if (ServerUnits{}.settings.ads.NoAdsMode.get()) return;
  gameObject().AddComponent<AdmobAds>();
  gameObject().AddComponent<Applovin>();
  gameObject().AddComponent<UnityAds>();
  // The menu asks at the end of loading, the moment the manager exists.
  if (intersLoadBeforeStart_) LoadInterstitial();
}

void AdsManager::OnDestroy() {
  CallBack.Banner.OnFailedShow.Clear();
  CallBack.Banner.OnBannerCondition.Clear();
  CallBack.Banner.OnDestroy.Clear();
  CallBack.Interstitial.OnFailedShow.Clear();
  CallBack.Interstitial.OnClosed.Clear();
  DestroyRewardCallBack();
}

void AdsManager::DestroyRewardCallBack() {
  CallBack.Reward.OnClosed.Clear();
  CallBack.Reward.OnFailedLoad.Clear();
  CallBack.Reward.OnLoaded.Clear();
  CallBack.Reward.OnFailedShow.Clear();
  CallBack.Reward.OnEarned.Clear();
  CallBack.Reward.OnFailedShowBackup.Clear();
  CallBack.OnInitailizeComplete.Clear();
}

// --- banner ---

void AdsManager::LoadBanner(Posision pos) {
  if (useBannerTime && timeBanner) return;
  if (auto* a = AdmobAds::instance.get()) a->LoadBanner(pos);
  if (auto* a = Applovin::instance.get()) a->LoadBanner(pos);
  if (auto* a = UnityAds::instance.get()) a->LoadBanner(pos);
}

void AdsManager::ShowBanner() {
  bannerBackup = BannerBackup::Backup1;
  const std::string key = StoredKey(AdFormat::Banner, 0);
  TraceShowRequest(AdFormat::Banner, 0, key);
  ShowBannerAds(key, kDefaults[0]);
}

void AdsManager::HideBanner() {
  if (auto* a = AdmobAds::instance.get()) a->HideBanner();
  if (UnityAds::instance) engine::adkits::unity::Advertisement::Banner::Hide(false);
  if (auto* a = Applovin::instance.get()) a->HideBanner();
}

void AdsManager::DestroyBanner() {
  if (auto* a = AdmobAds::instance.get()) a->DestroyBanner();
  if (auto* a = Applovin::instance.get()) a->DestroyBanner();
  if (auto* a = UnityAds::instance.get()) a->DestroyBanner();
  bannerCondition = 0;
}

void AdsManager::ShowBannerAds(const std::string& ads, const std::string& defaultAds) {
  const std::string key = KeyOrDefault(ads, defaultAds);
  if (key == "ADMOB") {
    if (auto* a = AdmobAds::instance.get()) a->ShowBanner();
  } else if (key == "APPLOVIN") {
    if (auto* a = Applovin::instance.get()) a->ShowBanner();
  } else if (auto* a = UnityAds::instance.get()) {
    a->ShowBanner();
  }
}

void AdsManager::OnFailedShowBanner() {
  switch (bannerBackup) {
    case BannerBackup::Backup1: {
      bannerBackup = BannerBackup::Backup2;
      const std::string key = StoredKey(AdFormat::Banner, 1);
      TraceShowRequest(AdFormat::Banner, 1, key);
      ShowBannerAds(key, kDefaults[1]);
      break;
    }
    case BannerBackup::Backup2: {
      bannerBackup = BannerBackup::EndBackup;
      const std::string key = StoredKey(AdFormat::Banner, 2);
      TraceShowRequest(AdFormat::Banner, 2, key);
      ShowBannerAds(key, kDefaults[2]);
      break;
    }
    case BannerBackup::EndBackup:
      AdEvents::Record(AdFormat::Banner, LastNetwork(AdFormat::Banner), Ev::kOrderExhausted);
      break;
  }
}

void AdsManager::OnBannerCondition() {
  if (bannerCondition < std::numeric_limits<int32_t>::max()) ++bannerCondition;
  if (bannerCondition == 3 && !useShowBanner) ShowBanner();
}

// --- interstitial ---

void AdsManager::LoadInterstitial() {
  if (!started_) intersLoadBeforeStart_ = true;
  if (!(useIntersTime && timeInters)) {
    if (auto* a = AdmobAds::instance.get()) a->LoadInterstitial();
    if (auto* a = Applovin::instance.get()) a->LoadInterstitial();
    if (auto* a = UnityAds::instance.get()) a->LoadInterstitial();
  }
  intersShown = false;
}

void AdsManager::ShowInterstitial() {
  if (intersShown) return;
  intersShown = true;
  backupInterstitial = BackupInters::Backup1;
  const std::string key = StoredKey(AdFormat::Interstitial, 0);
  TraceShowRequest(AdFormat::Interstitial, 0, key);
  ShowInters(key, kDefaults[0]);
}

void AdsManager::ShowInters(const std::string& ads, const std::string& defaultAd) {
  const std::string key = KeyOrDefault(ads, defaultAd);
  if (key == "ADMOB") {
    if (auto* a = AdmobAds::instance.get()) a->ShowInterstitial();
  } else if (key == "APPLOVIN") {
    if (auto* a = Applovin::instance.get()) a->ShowInterstitial();
  } else if (auto* a = UnityAds::instance.get()) {
    a->ShowInterstitial();
  }
}

void AdsManager::OnFailedIntersShowALL() {
  switch (backupInterstitial) {
    case BackupInters::Backup1: {
      backupInterstitial = BackupInters::Backup2;
      const std::string key = StoredKey(AdFormat::Interstitial, 1);
      TraceShowRequest(AdFormat::Interstitial, 1, key);
      ShowInters(key, kDefaults[1]);
      break;
    }
    case BackupInters::Backup2: {
      backupInterstitial = BackupInters::EndAds;
      const std::string key = StoredKey(AdFormat::Interstitial, 2);
      TraceShowRequest(AdFormat::Interstitial, 2, key);
      ShowInters(key, kDefaults[2]);
      break;
    }
    case BackupInters::EndAds:
      engine::Debug::Log("End Ads Interstitial");
      AdEvents::Record(AdFormat::Interstitial, LastNetwork(AdFormat::Interstitial), Ev::kOrderExhausted);
      break;
  }
}

// --- rewarded ---

void AdsManager::LoadReward() {
  if (auto* a = AdmobAds::instance.get()) a->LoadReward();
  if (auto* a = Applovin::instance.get()) a->LoadReward();
  if (auto* a = UnityAds::instance.get()) a->LoadReward();
}

void AdsManager::ShowReward() {
  backupReward = BackupReward::Backup1;
  const std::string key = StoredKey(AdFormat::Rewarded, 0);
  TraceShowRequest(AdFormat::Rewarded, 0, key);
  ShowRewardAds(key, kDefaults[0]);
}

void AdsManager::ShowRewardAds(const std::string& Ads, const std::string& defaultAds) {
  const std::string key = KeyOrDefault(Ads, defaultAds);
  if (key == "ADMOB") {
    if (auto* a = AdmobAds::instance.get()) a->ShowReward();
  } else if (key == "APPLOVIN") {
    if (auto* a = Applovin::instance.get()) a->ShowReward();
  } else if (auto* a = UnityAds::instance.get()) {
    a->ShowReward();
  }
}

void AdsManager::OnFailedShowReward() {
  switch (backupReward) {
    case BackupReward::Backup1: {
      backupReward = BackupReward::Backup2;
      const std::string key = StoredKey(AdFormat::Rewarded, 1);
      TraceShowRequest(AdFormat::Rewarded, 1, key);
      ShowRewardAds(key, kDefaults[1]);
      break;
    }
    case BackupReward::Backup2: {
      backupReward = BackupReward::EndBackup;
      const std::string key = StoredKey(AdFormat::Rewarded, 2);
      TraceShowRequest(AdFormat::Rewarded, 2, key);
      ShowRewardAds(key, kDefaults[2]);
      break;
    }
    case BackupReward::EndBackup:
      AdEvents::Record(AdFormat::Rewarded, LastNetwork(AdFormat::Rewarded), Ev::kOrderExhausted);
      CallBack.Reward.OnFailedLoad.Raise();
      break;
  }
}

// --- time gates ---
//
// Every close (or banner destroy) starts its gate over with the whole interval
// from the settings, and a gate has one routine at a time: a new trigger
// replaces the running one rather than adding a second that would eat the
// same time left.

void AdsManager::OnDestroyBannerGate() {
  const AdsSettings* settings = AdsSettings::instance.get();
  if (!(settings ? settings->settings.useTimeBanner : useBannerTime)) return;
  timeBanner = true;
  bannerTime = settings ? settings->settings.timeBanner : bannerInterval_;
  AdEvents::Record(AdFormat::Banner, "", Ev::kGateClosed, std::to_string(bannerTime) + " s");
  StopRoutine(bannerGate_);
  bannerGate_ = StartRoutine(TimeBanner());
}

void AdsManager::OnClosedInterstitialGate() {
  const AdsSettings* settings = AdsSettings::instance.get();
  if (!(settings ? settings->settings.useTimeInterstitial : useIntersTime)) return;
  timeInters = true;
  intersTime = settings ? settings->settings.timeInterstitial : intersInterval_;
  AdEvents::Record(AdFormat::Interstitial, "", Ev::kGateClosed, std::to_string(intersTime) + " s");
  StopRoutine(intersGate_);
  intersGate_ = StartRoutine(TimeInterstitial());
}

engine::Routine AdsManager::TimeBanner() {
  while (bannerTime > 0) {
    co_await engine::WaitForFixedUpdate{};
    bannerTime -= engine::Time::deltaTime;
  }
  timeBanner = false;
  AdEvents::Record(AdFormat::Banner, "", Ev::kGateOpened);
}

engine::Routine AdsManager::TimeInterstitial() {
  while (intersTime > 0) {
    co_await engine::WaitForFixedUpdate{};
    intersTime -= engine::Time::deltaTime;
  }
  timeInters = false;
  AdEvents::Record(AdFormat::Interstitial, "", Ev::kGateOpened);
}

// --- queries for the inspector ---

NetworkOrder AdsManager::OrderOf(AdFormat format) {
  NetworkOrder order;
  for (int i = 0; i < 3; ++i) {
    OrderEntry& e = order[static_cast<size_t>(i)];
    e.stored = StoredKey(format, i);
    e.fromStore = IsNetworkKey(e.stored);
    e.network = e.fromStore ? e.stored : kDefaults[i];
  }
  return order;
}

std::vector<AdapterState> AdsManager::AdapterStates() {
  std::vector<AdapterState> states(3);
  states[0].network = "ADMOB";
  states[1].network = "APPLOVIN";
  states[2].network = "UNITY";
  if (auto* a = AdmobAds::instance.get()) states[0] = a->State();
  if (auto* a = Applovin::instance.get()) states[1] = a->State();
  if (auto* a = UnityAds::instance.get()) states[2] = a->State();
  return states;
}

std::string AdsManager::ConsentText() { return engine::adkits::ReadPurposeConsents(); }
bool AdsManager::ConsentGiven() { return ConsentFromPurposeText(ConsentText()); }

// --- diagnostics buttons ---

void TestAds::Load_Interstitial() {
  if (auto* m = AdsManager::instance.get()) m->LoadInterstitial();
}
void TestAds::Show_Interstitial() {
  if (auto* m = AdsManager::instance.get()) m->ShowInterstitial();
}
void TestAds::Load_Banner() {
  if (auto* m = AdsManager::instance.get()) m->LoadBanner(Posision::TOP);
}
void TestAds::Show_Banner() {
  if (auto* m = AdsManager::instance.get()) m->ShowBanner();
}
void TestAds::HideBAnner() {
  if (auto* m = AdsManager::instance.get()) m->HideBanner();
}
void TestAds::Destroy_Banner() {
  if (auto* m = AdsManager::instance.get()) m->DestroyBanner();
}
void TestAds::Load_Reward() {
  if (auto* m = AdsManager::instance.get()) m->LoadReward();
}

}  // namespace CorvaneGames::AdsManager
