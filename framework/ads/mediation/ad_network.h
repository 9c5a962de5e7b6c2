#pragma once
// What the manager asks of every network adapter. The manager fans its calls
// out over the adapters that exist through this one face, in the order each
// call keeps; the adapters themselves stay components of the manager's object.
#include "framework/ads/mediation/ads_manager.h"

namespace CorvaneGames::AdsManager {

class AdNetwork {
 public:
  virtual void Initialize() = 0;
  virtual void LoadBanner(Posision pos) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadReward() = 0;
  virtual void ShowReward() = 0;
  virtual AdapterState State() const = 0;

 protected:
  // Adapters are owned and destroyed as components, never through this face.
  ~AdNetwork() = default;
};

}  // namespace CorvaneGames::AdsManager
