#include "framework/ads/mediation/ads_manager.h"

namespace CorvaneGames::AdsManager {

void AdsManager::LoadInterstitial() {}
void AdsManager::ShowInterstitial() {}

}  // namespace CorvaneGames::AdsManager
