#pragma once
// The single entry point through which the game asks for ads. The mediation
// over the three networks lives here; until it is wired up, the manager is
// never created, `instance` stays empty and every caller skips its request.
#include "platform/core/all.h"

namespace CorvaneGames::AdsManager {

class AdsManager : public engine::Component {
 public:
  static inline engine::Ref<AdsManager> instance;

  void LoadInterstitial();
  void ShowInterstitial();
};

}  // namespace CorvaneGames::AdsManager
