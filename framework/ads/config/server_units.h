#pragma once
// The stored configuration: one accessor per value, bound to its preference
// key. These keys are the save format of every installation that ever received
// a document, spellings included, so they never change. Each get() and set()
// goes to the store at that moment; nothing is cached.
#include "framework/ads/config/units.h"
#include "platform/prefs/stored.h"

struct ServerUnits {
  struct AdsManagerGroup {
    struct Admob {
      engine::StoredText BannerId{"BannerId Admob AdsManager"};
      engine::StoredText InterstitialId{"InterstitialId Admob AdsManager"};
      engine::StoredText NativeId{"NativeId Admob AdsManager"};
      engine::StoredText RewardId{"RewardId Admob AdsManager"};
    };
    struct Applovin {
      engine::StoredText SdkKey{"SdkKey Applovin AdsManager"};
      engine::StoredText BannerId{"BannerId Applovin AdsManager"};
      engine::StoredText InterstitialId{"InterstitialId Applovin AdsManager"};
      engine::StoredText RewardId{"RewardId Applovin AdsManager"};
    };
    struct UnityAds {
      engine::StoredText GameId{"GameId UnityAds AdsManager"};
      engine::StoredText BannerId{"BannerId UnityAds AdsManager"};
      engine::StoredText InterstitialId{"InterstitialId UnityAds AdsManager"};
      engine::StoredText RewardId{"RewardId UnityAds AdsManager"};
    };
    Admob admob;
    Applovin applovin;
    UnityAds unityAds;
  };

  struct SettingsGroup {
    struct Order {
      engine::StoredText First;
      engine::StoredText Backup1;
      engine::StoredText Backup2;
    };
    struct Ads {
      engine::StoredSwitch TestAds{"TestAds server"};
      engine::StoredSwitch NoAdsMode{"NoAdsMode server"};
      Order Banner{engine::StoredText{"Banner Fisrt"}, engine::StoredText{"Banner Backup1"},
                   engine::StoredText{"Banner Backup2"}};
      Order Interstitial{engine::StoredText{"Interstitial Fisrt"}, engine::StoredText{"Interstitial Backup1"},
                         engine::StoredText{"Interstitial Backup2"}};
      Order Reward{engine::StoredText{"Reward Fisrt"}, engine::StoredText{"Reward Backup1"},
                   engine::StoredText{"Reward Backup2"}};
      engine::StoredSwitch useTimeBanner{"useTimeBanner ads server"};
      engine::StoredFloat timeBanner{"timeBanner ads server"};  // minutes
      engine::StoredSwitch useTimeInterstitial{"useTimeInterstitial ads server"};
      engine::StoredFloat timeInterstitial{"timeInterstitial ads server"};  // minutes
      engine::StoredSwitch useTimeReward{"useTimeReward Ads server"};
      engine::StoredFloat timeReward{"timeReward server"};  // minutes
    };
    struct HpkAdmob {
      engine::StoredText HPK1{"HPK1 Ads"};
      engine::StoredText HPK2{"HPK2 Ads"};
      engine::StoredText HPK3{"HPK3 Ads"};
      engine::StoredText HPK4{"HPK4 Ads"};
      engine::StoredText HPK5{"HPK5 Ads"};
    };
    struct MoreApps {
      engine::StoredText Url{"Link MoreApps"};
    };
    struct CrossPromote {
      engine::StoredInt Version{"Version Promote"};
      engine::StoredText Icon{"Icon link CrossPromote server"};
      engine::StoredText Banner{"Banner link CrossPromote server"};
      engine::StoredText Tittle{"Title CrossPromote server"};
      engine::StoredText Short{"Short CrossPromote server"};
      engine::StoredText Message{"Message CrossPromote server"};
      engine::StoredText Url{"Url CrossPromote server"};
      engine::StoredInt Time{"Time CrossPromote server"};  // minutes
    };
    Ads ads;
    HpkAdmob hpkAdmob;
    MoreApps moreApps;
    CrossPromote crossPromote;
  };

  AdsManagerGroup adsManager;
  SettingsGroup settings;
};

// The store step shared by the loader and the rewarded-ad panel's connection
// check: writes every value of the document that has a stored place, in one
// transaction of the store. The campaign version is left alone (only a greater
// one is stored, by the loader), as is the AdMob application id (never stored).
void StoreUnits(const Units& adUnits, const ServerUnits& units = ServerUnits{});
// Whether StoreUnits has stored a downloaded document in this run. The stored
// values alone cannot tell a document stored again with the same values from
// one an earlier run stored (the ad inspector asks).
bool UnitsStoredThisRun();
