#include "framework/ads/mediation/ads_manager.h"

namespace CorvaneGames::AdsManager {

void AdsManager::Awake() { instance = this; }
void AdsManager::OnEnable() {}
void AdsManager::Start() {}
void AdsManager::OnDestroy() {}

void AdsManager::LoadBanner(Posision) {}
void AdsManager::ShowBanner() {}
void AdsManager::HideBanner() {}
void AdsManager::DestroyBanner() {}
void AdsManager::LoadInterstitial() {}
void AdsManager::ShowInterstitial() {}
void AdsManager::LoadReward() {}
void AdsManager::ShowReward() {}
void AdsManager::DestroyRewardCallBack() {}

NetworkOrder AdsManager::OrderOf(AdFormat) { return {}; }
std::vector<AdapterState> AdsManager::AdapterStates() { return {}; }
std::string AdsManager::ConsentText() { return {}; }
bool AdsManager::ConsentGiven() { return true; }

void AdsManager::ShowBannerAds(const std::string&, const std::string&) {}
void AdsManager::ShowInters(const std::string&, const std::string&) {}
void AdsManager::ShowRewardAds(const std::string&, const std::string&) {}
void AdsManager::OnFailedShowBanner() {}
void AdsManager::OnFailedIntersShowALL() {}
void AdsManager::OnFailedShowReward() {}
void AdsManager::OnBannerCondition() {}
void AdsManager::OnDestroyBannerGate() {}
void AdsManager::OnClosedInterstitialGate() {}
engine::Routine AdsManager::TimeBanner() { co_return; }
engine::Routine AdsManager::TimeInterstitial() { co_return; }

void TestAds::Load_Interstitial() {}
void TestAds::Show_Interstitial() {}
void TestAds::Load_Banner() {}
void TestAds::Show_Banner() {}
void TestAds::HideBAnner() {}
void TestAds::Destroy_Banner() {}
void TestAds::Load_Reward() {}

}  // namespace CorvaneGames::AdsManager
