#pragma once
// Connects the mediation manager to the AppLovin MAX network: passes the
// user's consent and the targeting keywords, initialises the SDK with the
// configured key and, once it is up, turns the network's events into the
// manager's callback slots on the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ads/mediation/ad_network.h"

namespace CorvaneGames::Applovin {

class Applovin : public engine::Component, public CorvaneGames::AdsManager::AdNetwork {
 public:
  using Posision = CorvaneGames::AdsManager::Posision;

  static inline engine::RunValue<bool> CekBanner{false};
  std::string _SdkKey;
  std::string _Banner;
  std::string _Inters;
  std::string _Reward;
  static inline engine::Ref<Applovin> instance;

  void Initialize() override;
  void LoadBanner(Posision pos) override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void LoadReward() override;
  void ShowReward() override;

  CorvaneGames::AdsManager::AdapterState State() const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void GdprApplovin();
  void AddHpk();
  void OnSdkInitialized();
  void AddListeners();

  bool initialized_ = false;
  // The network's events this adapter listens to, removed when it goes.
  std::vector<std::function<void()>> removeListeners_;
};

}  // namespace CorvaneGames::Applovin
