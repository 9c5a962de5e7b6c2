#pragma once
// The ad settings of the run: ad unit ids, ad timing and where the
// configuration document comes from. Lives in the first scene and survives
// every scene load; at the end of loading it resolves the ids and timing from
// the stored configuration (falling back on its own defaults), adds the ad
// mediation manager and raises OnEndLoading once.
#include <string>

#include "framework/ads/config/server_units.h"
#include "platform/core/all.h"

class AdsSettings : public engine::Component {
 public:
  struct IdAdmob {
    std::string AppId = "ca-app-pub-3940256099942544~3347511713";
    std::string bannerId = "ca-app-pub-3940256099942544/6300978111xxx";
    std::string interstitialId = "ca-app-pub-3940256099942544/1033173712";
    std::string nativeId = "ca-app-pub-3940256099942544/1044960115";
    std::string rewardId = "ca-app-pub-3940256099942544/5224354917";
  };
  struct IdApplovin {
    std::string sdkKey = "U8JZpDE0iGXlD6gNCFbaEPFjbD0kH8Oool8DklZDOCj2ISaJiHkTj0rLGlkoMXGjtEkDnNfribxUdl7dXTPyLs";
    std::string bannerId = "3f9a1c7e5b2d8064";
    std::string interstitialId = "a41e6d0c9b7f3528";
    std::string rewardId = "7c2b9e4f1a6d0835";
  };
  struct IdUnity {
    std::string GameId = "5186423";
    std::string bannerId = "Banner_Android";
    std::string interstitialId = "Interstitial_Android";
    std::string rewardId = "Rewarded_Android";
  };
  // Times in minutes as set in a scene or stored; seconds once loading has ended.
  struct Settings {
    bool useTimeBanner = false;
    float timeBanner = 0;
    bool useTimeInterstitial = false;
    float timeInterstitial = 0;
  };
  enum class Mode { Json = 0, NoJson = 1 };
  using Endloading = engine::Event<>;

  bool testAds = false;
  IdAdmob Admob;
  IdApplovin Applovin;
  IdUnity UnityAds;
  Settings settings;
  std::string moreAppsURL;
  Mode ModeAds = Mode::Json;
  engine::ObjectTemplate canvasLoading;  // the spinner overlay
  // Empty: no document is asked for and loading ends by the error path.
  std::string jsonFileURL;
  ServerUnits units;
  Endloading OnEndLoading;

  static inline engine::Ref<AdsSettings> instance;

  // Shows the spinner (one instance of canvasLoading).
  void StartLoadingJson();
  // Ends loading; called by the loader.
  void EndLoadingJson();

  // Whether a run of loading has begun and not yet ended (the headless host
  // waits for it before it quits).
  static bool LoadingInProgress();

 protected:
  void Awake() override;
  void Start() override;
};
