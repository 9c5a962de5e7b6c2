#pragma once
// Connects the mediation manager to the Unity Ads network: privacy metadata
// from the user's consent, initialisation with the configured game id (in
// test mode when the ad settings say so), placements loaded and shown by id,
// and the network's notifications turned into the manager's callback slots
// on the main thread.
#include <memory>
#include <string>

#include "framework/ads/mediation/ad_network.h"

namespace CorvaneGames::UnityAds {

class UnityAds : public engine::Component, public CorvaneGames::AdsManager::AdNetwork {
 public:
  using Posision = CorvaneGames::AdsManager::Posision;

  std::string _banner;
  std::string _inters;
  std::string _reward;
  static inline engine::Ref<UnityAds> instance;

  void InitializeAds();
  void LoadBanner(Posision posision) override;
  void ShowBanner() override;
  void HideBannerAd();
  void DestroyBanner() override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void LoadReward() override;
  void ShowReward() override;
  // The common names of the two above.
  void Initialize() override { InitializeAds(); }
  void HideBanner() override { HideBannerAd(); }

  // The network's notifications, on the main thread.
  void OnInitializationComplete();
  void OnInitializationFailed(const std::string& error, const std::string& message);
  void OnUnityAdsAdLoaded(const std::string& placementId);
  void OnUnityAdsFailedToLoad(const std::string& placementId, const std::string& error, const std::string& message);
  void OnUnityAdsShowFailure(const std::string& placementId, const std::string& error, const std::string& message);
  void OnUnityAdsShowStart(const std::string& placementId);
  void OnUnityAdsShowComplete(const std::string& placementId, bool completed, bool skipped);

  CorvaneGames::AdsManager::AdapterState State() const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void GdprUnityAds();
  CorvaneGames::AdsManager::AdFormat FormatOf(const std::string& placementId) const;

  struct Listener;
  std::shared_ptr<Listener> listener_;
  bool initialized_ = false;
};

}  // namespace CorvaneGames::UnityAds
