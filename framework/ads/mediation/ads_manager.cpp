/*
 * Sends the game's ad requests to the network adapters and decides which network shows. Loads,
 * hides and destroys fan out to the adapters that exist; a show asks one network, and when that
 * adapter reports a failed start through CallBack, the handler for the format asks the next step
 * until three are used. Start creates the adapters unless no-ads mode is stored, and OnEnable
 * wires the callbacks. Closing an interstitial or destroying a banner can start a countdown during
 * which new loads are held back. Show requests and gate changes are recorded with AdEvents.
 */
#include "framework/ads/mediation/ads_manager.h"

#include <limits>

#include "framework/ads/admob/admob_ads.h"
#include "framework/ads/applovin/applovin.h"
#include "framework/ads/config/ads_settings.h"
#include "framework/ads/mediation/ad_network.h"
#include "framework/ads/mediation/consent_rule.h"
#include "framework/ads/unityads/unity_ads.h"
#include "platform/adkits/consent_reader.h"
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

// Indexed by step of the order, while kNetworkKeys below is indexed by Net; the texts match but
// the meanings differ, so reordering one must not touch the other.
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

enum class Net { Admob, Applovin, Unity };
constexpr const char* kNetworkKeys[] = {"ADMOB", "APPLOVIN", "UNITY"};  // by Net

// The network's adapter, or null where it does not exist (no-ads mode, or gone).
AdNetwork* Adapter(Net net) {
  switch (net) {
    case Net::Admob:
      return AdmobAds::instance.get();
    case Net::Applovin:
      return Applovin::instance.get();
    case Net::Unity:
      return UnityAds::instance.get();
  }
  return nullptr;
}

// The adapter a network key names; any other key is Unity Ads'.
AdNetwork* AdapterFor(const std::string& key) {
  return Adapter(key == "ADMOB" ? Net::Admob : key == "APPLOVIN" ? Net::Applovin : Net::Unity);
}

// Each fan-out keeps its own order of the networks: the events its calls raise
// (and their trace) come in that order. Loads and destroys go AdMob, AppLovin,
// Unity Ads; the banner's hide reaches Unity Ads before AppLovin.
constexpr Net kEveryNetwork[] = {Net::Admob, Net::Applovin, Net::Unity};
constexpr Net kHideOrder[] = {Net::Admob, Net::Unity, Net::Applovin};

template <size_t N, class Fn>
void ForEachAdapter(const Net (&order)[N], Fn&& fn) {
  for (Net net : order)
    if (AdNetwork* a = Adapter(net)) fn(*a);
}

void TraceShowRequest(AdFormat format, int step, const std::string& stored) {
  const std::string network = KeyOrDefault(stored, kDefaults[step]);
  std::string detail = kStepNames[step];
  if (network != stored) detail += stored.empty() ? " (default)" : " (default; stored \"" + stored + "\")";
  if (!AdapterFor(network)) detail += " (no adapter)";
  AdEvents::Record(format, network, Ev::kShowRequest, detail);
}

// Asks the network of one step of a format's order (read from the store now)
// to show.
void ShowStep(AdFormat format, int step) {
  // Read once, so the trace and the call below agree on the network. The trace comes first, so the
  // request stands ahead of anything the adapter records during the show.
  const std::string stored = StoredKey(format, step);
  TraceShowRequest(format, step, stored);
  AdNetwork* a = AdapterFor(KeyOrDefault(stored, kDefaults[step]));
  // A missing adapter raises no failure callback, so the order stops at this step instead of
  // moving to the next.
  if (!a) return;
  switch (format) {
    case AdFormat::Banner:
      a->ShowBanner();
      break;
    case AdFormat::Interstitial:
      a->ShowInterstitial();
      break;
    case AdFormat::Rewarded:
      a->ShowReward();
      break;
  }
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
    // The time fields count down to zero, so the full intervals are kept apart for restarting a
    // gate.
    intersInterval_ = intersTime;
    bannerInterval_ = bannerTime;
  }
}

void AdsManager::Start() {
  started_ = true;
  // The two flags cover a load asked of this object before its start and one asked before it
  // existed. The second is static, so it is cleared here even when no-ads mode returns early;
  // otherwise a later manager would repeat the request.
  const bool askedBefore = intersLoadBeforeStart_ || intersLoadBeforeManager_;
  intersLoadBeforeManager_ = false;
  if (ServerUnits{}.settings.ads.NoAdsMode.get()) return;
  gameObject().AddComponent<AdmobAds>();
  gameObject().AddComponent<Applovin>();
  gameObject().AddComponent<UnityAds>();
  // The menu asks at the end of loading, the moment the manager exists; a
  // level may have asked even before that.
  if (askedBefore) LoadInterstitial();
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
  ForEachAdapter(kEveryNetwork, [pos](AdNetwork& a) { a.LoadBanner(pos); });
}

void AdsManager::ShowBanner() {
  // bannerBackup names the step to try after the current one fails. It is set before the show
  // because a failure reported during ShowStep runs OnFailedShowBanner at once, and a later
  // assignment would rewind the order.
  bannerBackup = BannerBackup::Backup1;
  ShowStep(AdFormat::Banner, 0);
}

void AdsManager::HideBanner() {
  ForEachAdapter(kHideOrder, [](AdNetwork& a) { a.HideBanner(); });
}

void AdsManager::DestroyBanner() {
  ForEachAdapter(kEveryNetwork, [](AdNetwork& a) { a.DestroyBanner(); });
  // Reset last, so load reports raised while the adapters destroy their banners do not count
  // toward the next show.
  bannerCondition = 0;
}

// Advances the state before each show for the same reason as ShowBanner. Networks are not compared
// between steps: with APPLOVIN stored as First and Backup1 empty, AppLovin is asked twice, then
// the Backup2 network.
void AdsManager::OnFailedShowBanner() {
  switch (bannerBackup) {
    case BannerBackup::Backup1:
      bannerBackup = BannerBackup::Backup2;
      ShowStep(AdFormat::Banner, 1);
      break;
    case BannerBackup::Backup2:
      bannerBackup = BannerBackup::EndBackup;
      ShowStep(AdFormat::Banner, 2);
      break;
    case BannerBackup::EndBackup:
      AdEvents::Record(AdFormat::Banner, LastNetwork(AdFormat::Banner), Ev::kOrderExhausted);
      break;
  }
}

void AdsManager::OnBannerCondition() {
  if (bannerCondition < std::numeric_limits<int32_t>::max()) ++bannerCondition;
  // Equality makes the automatic show happen once, at the third report, which is one per adapter
  // when all three answer a load; reports 4 and later do nothing until DestroyBanner resets the
  // count.
  if (bannerCondition == 3 && !useShowBanner) ShowBanner();
}

// --- interstitial ---

void AdsManager::LoadInterstitial() {
  // Remembered even though the load goes on: before Start this object has added no adapters, so
  // Start repeats it.
  if (!started_) intersLoadBeforeStart_ = true;
  if (!(useIntersTime && timeInters)) ForEachAdapter(kEveryNetwork, [](AdNetwork& a) { a.LoadInterstitial(); });
  // Cleared even when the gate held the load back, so the next ShowInterstitial still goes to the
  // networks.
  intersShown = false;
}

void AdsManager::LoadInterstitialWhenReady() {
  if (AdsManager* manager = instance.get()) {
    manager->LoadInterstitial();
    return;
  }
  if (intersLoadBeforeManager_) return;
  intersLoadBeforeManager_ = true;
  engine::Debug::Log("Interstitial load asked before the ads manager exists: asked again at its start");
}

void AdsManager::ShowInterstitial() {
  // One show per load: a second call before the next LoadInterstitial does nothing, even if the
  // first ended with no network able to show.
  if (intersShown) return;
  intersShown = true;
  backupInterstitial = BackupInters::Backup1;
  ShowStep(AdFormat::Interstitial, 0);
}

// Runs once per failed start: the first failure asks Backup1, the second Backup2, and the third
// records that the order is used up. intersShown stays set throughout, so only a new load allows
// another show.
void AdsManager::OnFailedIntersShowALL() {
  switch (backupInterstitial) {
    case BackupInters::Backup1:
      backupInterstitial = BackupInters::Backup2;
      ShowStep(AdFormat::Interstitial, 1);
      break;
    case BackupInters::Backup2:
      backupInterstitial = BackupInters::EndAds;
      ShowStep(AdFormat::Interstitial, 2);
      break;
    case BackupInters::EndAds:
      engine::Debug::Log("End Ads Interstitial");
      AdEvents::Record(AdFormat::Interstitial, LastNetwork(AdFormat::Interstitial), Ev::kOrderExhausted);
      break;
  }
}

// --- rewarded ---

void AdsManager::LoadReward() {
  ForEachAdapter(kEveryNetwork, [](AdNetwork& a) { a.LoadReward(); });
}

void AdsManager::ShowReward() {
  backupReward = BackupReward::Backup1;
  ShowStep(AdFormat::Rewarded, 0);
}

void AdsManager::OnFailedShowReward() {
  switch (backupReward) {
    case BackupReward::Backup1:
      backupReward = BackupReward::Backup2;
      ShowStep(AdFormat::Rewarded, 1);
      break;
    case BackupReward::Backup2:
      backupReward = BackupReward::EndBackup;
      ShowStep(AdFormat::Rewarded, 2);
      break;
    case BackupReward::EndBackup:
      AdEvents::Record(AdFormat::Rewarded, LastNetwork(AdFormat::Rewarded), Ev::kOrderExhausted);
      // Raised only after all three steps failed, so listeners hear of one final failure rather
      // than of each network's.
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
  // Restarts from the full interval, not the remainder: with 60 configured and 12 left, it is 60
  // again. The trace then reads "60.000000 s".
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

// Counts bannerTime down by deltaTime after each fixed update: 0.05 with steps of 0.02 goes 0.03,
// 0.01, -0.01 and opens after three. An interval of zero or less opens without waiting. It works
// on the public field, so changing bannerTime midway changes the remaining wait.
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
  // The flag is cleared before the event is recorded, so a listener reacting to the opening can
  // already load.
  timeInters = false;
  AdEvents::Record(AdFormat::Interstitial, "", Ev::kGateOpened);
}

// --- queries for the inspector ---

NetworkOrder AdsManager::OrderOf(AdFormat format) {
  NetworkOrder order;
  // Applies the same key test and defaults as ShowStep, so the answer is the order a show would
  // use now. An empty Backup2 gives stored "", network UNITY, fromStore false.
  for (int i = 0; i < 3; ++i) {
    OrderEntry& e = order[static_cast<size_t>(i)];
    e.stored = StoredKey(format, i);
    e.fromStore = IsNetworkKey(e.stored);
    e.network = e.fromStore ? e.stored : kDefaults[i];
  }
  return order;
}

std::vector<AdapterState> AdsManager::AdapterStates() {
  std::vector<AdapterState> states;
  for (Net net : kEveryNetwork) {
    const AdNetwork* a = Adapter(net);
    // A missing adapter still gets an entry, with every flag false and its key filled in, so the
    // list keeps three rows in a fixed order.
    AdapterState s = a ? a->State() : AdapterState{};
    if (!a) s.network = kNetworkKeys[static_cast<int>(net)];
    states.push_back(std::move(s));
  }
  return states;
}

std::string AdsManager::ConsentText() { return engine::adkits::ReadPurposeConsents(); }
bool AdsManager::ConsentGiven() { return ConsentFromPurposeText(ConsentText()); }

// --- diagnostics buttons ---

void TestAds::Load_Interstitial() {
  // A press without a manager does nothing; the other buttons behave alike.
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
