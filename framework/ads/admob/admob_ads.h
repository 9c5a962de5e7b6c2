#pragma once
// Connects the mediation manager to the AdMob network: picks the ad unit ids
// (live or the network's published test units), loads and shows the three
// formats with the configured keywords, and turns the network's events into
// the manager's callback slots on the main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/ads/mediation/ad_network.h"
#include "platform/adkits/admob_kit.h"
#include "platform/adkits/consent_kit.h"

namespace CorvaneGames::Admob {

class AdmobAds : public engine::Component, public CorvaneGames::AdsManager::AdNetwork {
 public:
  using Posision = CorvaneGames::AdsManager::Posision;

  std::shared_ptr<engine::adkits::admob::BannerView> bannerView;
  std::shared_ptr<engine::adkits::admob::InterstitialAd> interstitial;
  std::shared_ptr<engine::adkits::admob::RewardedAd> rewardedAd;
  static inline engine::RunValue<bool> cekShowBanner{false};
  std::string idBannerTest = "ca-app-pub-3940256099942544/6300978111";
  std::string idIntersTest = "ca-app-pub-3940256099942544/1033173712";
  std::string idRewardTest = "ca-app-pub-3940256099942544/5224354917";
  std::string _Banner;
  std::string _Inters;
  std::string _Reward;
  static inline engine::Ref<AdmobAds> instance;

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
  void AddHPK(engine::adkits::admob::AdRequest& adRequest) const;
  bool initialized_ = false;
  // Loads are numbered as asked; the held numbers are those of the requests
  // that brought the ads in interstitial and rewardedAd (see HoldIfLatest).
  uint64_t intersRequests_ = 0;
  uint64_t intersHeld_ = 0;
  uint64_t rewardRequests_ = 0;
  uint64_t rewardHeld_ = 0;
};

}  // namespace CorvaneGames::Admob

// Runs the network's consent flow once at start, on Android: asks for the
// consent information, loads the form when there is one and shows it for as
// long as consent is required.
class GdprAdmob : public engine::Component {
 public:
  std::shared_ptr<engine::adkits::ump::ConsentForm> _consentForm;

 protected:
  void Start() override;

 private:
  void LoadForm();
};
