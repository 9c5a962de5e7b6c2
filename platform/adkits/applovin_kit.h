#pragma once
// Sandbox of the AppLovin MAX kit: SDK key and initialisation, privacy flags,
// targeting keywords, banners by ad unit, interstitial and rewarded ads, and
// the kit's class-wide events. Every event is raised on the kit's own thread.
//
// As the real kit does, a rewarded ad pays its revenue when it is displayed
// and grants its reward (OnAdReceivedRewardEvent) only when it was watched to
// the end.
#include <string>
#include <vector>

#include "platform/adkits/kit_worker.h"

namespace engine::adkits::max {

struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName = "AppLovin";
  double revenue = 0;
};

struct ErrorInfo {
  int code = 0;  // -1 internal, 204 no fill, -1009 no connection, -5001 invalid ad unit or key
  std::string message;
};

struct Reward {
  std::string label = "coins";
  int amount = 1;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = true;
};

enum class BannerPosition { TopCenter, BottomCenter };

class MaxSdk {
 public:
  static void SetSdkKey(const std::string& key);
  static void InitializeSdk();
  static bool IsInitialized();

  static void SetHasUserConsent(bool consent);
  static void SetIsAgeRestrictedUser(bool restricted);
  static void SetDoNotSell(bool doNotSell);
  static bool HasUserConsent();
  static bool IsAgeRestrictedUser();
  static bool IsDoNotSell();

  // The shared targeting data's keywords.
  static void SetTargetingKeywords(std::vector<std::string> keywords);
  static std::vector<std::string> TargetingKeywords();

  static void SetBannerWidth(const std::string& adUnitId, float width);
  static void CreateBanner(const std::string& adUnitId, BannerPosition position);
  static void LoadBanner(const std::string& adUnitId);
  static void ShowBanner(const std::string& adUnitId);
  static void HideBanner(const std::string& adUnitId);
  static void DestroyBanner(const std::string& adUnitId);
  static bool IsBannerShowing(const std::string& adUnitId);

  static void LoadInterstitial(const std::string& adUnitId);
  static bool IsInterstitialReady(const std::string& adUnitId);
  static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                               const std::string& customData = {});

  static void LoadRewardedAd(const std::string& adUnitId);
  static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                             const std::string& customData = {});
};

using AdEvent = KitEvent<std::string, AdInfo>;
using AdErrorEvent = KitEvent<std::string, ErrorInfo>;
using DisplayErrorEvent = KitEvent<std::string, ErrorInfo, AdInfo>;

struct MaxSdkCallbacks {
  static inline KitEvent<SdkConfiguration> OnSdkInitializedEvent;
  struct Banner {
    static inline AdEvent OnAdLoadedEvent;
    static inline AdErrorEvent OnAdLoadFailedEvent;
  };
  struct Interstitial {
    static inline AdEvent OnAdLoadedEvent;
    static inline AdErrorEvent OnAdLoadFailedEvent;
    static inline AdEvent OnAdDisplayedEvent;
    static inline DisplayErrorEvent OnAdDisplayFailedEvent;
    static inline AdEvent OnAdHiddenEvent;
    static inline AdEvent OnAdRevenuePaidEvent;
  };
  struct Rewarded {
    static inline AdEvent OnAdLoadedEvent;
    static inline AdErrorEvent OnAdLoadFailedEvent;
    static inline AdEvent OnAdDisplayedEvent;
    static inline DisplayErrorEvent OnAdDisplayFailedEvent;
    static inline AdEvent OnAdHiddenEvent;
    static inline AdEvent OnAdRevenuePaidEvent;
    static inline KitEvent<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;
  };
};

}  // namespace engine::adkits::max
