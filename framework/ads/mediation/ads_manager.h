#pragma once
// The single entry point through which the game and the framework ask for ads.
//
// Loads go to every network adapter that exists; shows go through a network
// order per format (First, Backup1, Backup2, read from the stored remote
// configuration at every show and failure). Adapters report through the
// class-wide callback record `CallBack`, always on the main thread: the manager
// listens to some slots, the offer panel to the reward slots. In no-ads mode no
// adapter exists and every request reaches nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ads/mediation/ad_events.h"
#include "platform/core/all.h"

namespace CorvaneGames::AdsManager {

// Banner position, shared with every adapter.
enum class Posision : int { TOP = 0, BOTTOM = 1 };

// The callback types of the record's slots. Each is a list of parameterless
// callbacks: the owner of a slot assigns it (Assign), other listeners Add and
// later Remove their own callback; raising an empty list does nothing.
class MyDelegate {
 public:
  using onInitialize = engine::Event<>;
  using onClosedReward = engine::Event<>;
  using onFailedLoadReward = engine::Event<>;
  using onLoadReward = engine::Event<>;
  using onFailedShowReward = engine::Event<>;
  using onEarnedReward = engine::Event<>;
  using OnFailedShowBackup = engine::Event<>;
  using onClosedInterstitial = engine::Event<>;
  using onFailedInterstitial = engine::Event<>;
  using onFailedShwowBanner = engine::Event<>;
  using onBanner = engine::Event<>;
  using onDestroyBanner = engine::Event<>;
};

class MyCallBack {
 public:
  // Raised by each adapter once its network has initialized.
  MyDelegate::onInitialize OnInitailizeComplete;

  struct MyReward {
    MyDelegate::onClosedReward OnClosed;                // the rewarded ad went away (after OnEarned when earned)
    MyDelegate::onFailedLoadReward OnFailedLoad;        // the rewarded order is used up: no network could show
    MyDelegate::onLoadReward OnLoaded;                  // a rewarded ad (on Unity Ads: any placement) loaded
    MyDelegate::onFailedShowReward OnFailedShow;        // a network started the show and failed
    MyDelegate::onEarnedReward OnEarned;                // the ad was watched to the end
    MyDelegate::OnFailedShowBackup OnFailedShowBackup;  // the network asked could not start a show
  };
  MyReward Reward;

  struct Inters {
    MyDelegate::onClosedInterstitial OnClosed;
    MyDelegate::onFailedInterstitial OnFailedShow;  // the network asked could not start a show
  };
  Inters Interstitial;

  struct MyBanner {
    MyDelegate::onFailedShwowBanner OnFailedShow;  // the network asked has no banner
    MyDelegate::onBanner OnBannerCondition;        // one banner load ended, loaded or failed
    MyDelegate::onDestroyBanner OnDestroy;         // an adapter destroyed the banner it held
  };
  MyBanner Banner;
};

// A network key as the store holds it, and whether the order uses it or fell
// back on its column's default.
struct OrderEntry {
  std::string stored;   // the text in the store ("" when absent)
  std::string network;  // the network the order uses: "ADMOB", "APPLOVIN" or "UNITY"
  bool fromStore = false;
};
using NetworkOrder = std::array<OrderEntry, 3>;  // First, Backup1, Backup2

// What an adapter knows of its network right now, for the ad inspector.
struct AdapterState {
  std::string network;   // "ADMOB", "APPLOVIN", "UNITY"
  bool present = false;  // the adapter exists
  bool initialized = false;
  bool bannerLoaded = false;
  bool bannerShown = false;
  bool interstitialReady = false;
  bool rewardedReady = false;
};

class AdsManager : public engine::Component {
 public:
  enum class BannerBackup { Backup1 = 0, Backup2 = 1, EndBackup = 2 };
  enum class BackupInters { Backup1 = 0, Backup2 = 1, EndAds = 2 };
  enum class BackupReward { Backup1 = 0, Backup2 = 1, EndBackup = 2 };

  static inline engine::Ref<AdsManager> instance;
  // All slots start empty with every run.
  static inline MyCallBack CallBack;

  bool useShowBanner = false;   // skip the automatic banner show after the third load report
  bool useBannerTime = false;   // LoadBanner consults the banner gate
  bool timeBanner = false;      // the banner gate is closed
  int32_t bannerCondition = 0;  // banner load reports since the last DestroyBanner
  bool intersShown = false;     // an interstitial show has started since the last LoadInterstitial
  bool useIntersTime = false;   // LoadInterstitial consults the interstitial gate
  bool timeInters = false;      // the interstitial gate is closed
  float intersTime = 0;         // seconds left before the interstitial gate reopens
  float bannerTime = 0;         // seconds left before the banner gate reopens
  BannerBackup bannerBackup = BannerBackup::Backup1;
  BackupInters backupInterstitial = BackupInters::Backup1;
  BackupReward backupReward = BackupReward::Backup1;

  void LoadBanner(Posision pos);
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void LoadInterstitial();
  void ShowInterstitial();
  void LoadReward();
  void ShowReward();
  // An interstitial load for whoever may come before the manager: asked of
  // the manager now, or, while there is none yet (the remote configuration
  // is still loading), of the manager the end of loading adds, at its start.
  // A level entered that early still has its ad for the way out.
  static void LoadInterstitialWhenReady();
  // Empties the six reward slots and OnInitailizeComplete.
  static void DestroyRewardCallBack();

  // The order of a format as the store says right now.
  static NetworkOrder OrderOf(AdFormat format);
  // The three adapters, in the order ADMOB, APPLOVIN, UNITY.
  static std::vector<AdapterState> AdapterStates();
  // The purpose-consents text the networks read, and whether it gives consent.
  static std::string ConsentText();
  static bool ConsentGiven();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnFailedShowBanner();
  void OnFailedIntersShowALL();
  void OnFailedShowReward();
  void OnBannerCondition();
  void OnDestroyBannerGate();
  void OnClosedInterstitialGate();

  engine::Routine TimeBanner();
  engine::Routine TimeInterstitial();

  engine::RoutineHandle bannerGate_;
  engine::RoutineHandle intersGate_;
  // The adapters come at start; an interstitial load asked before that is
  // asked again of them then.
  bool started_ = false;
  bool intersLoadBeforeStart_ = false;
  static inline engine::RunValue<bool> intersLoadBeforeManager_{false};
  // The intervals as copied when enabled, used when the ad settings are gone.
  float bannerInterval_ = 0;
  float intersInterval_ = 0;
};

// The diagnostics buttons.
class TestAds : public engine::Component {
 public:
  void Load_Interstitial();
  void Show_Interstitial();
  void Load_Banner();
  void Show_Banner();
  void HideBAnner();
  void Destroy_Banner();
  void Load_Reward();
};

}  // namespace CorvaneGames::AdsManager
