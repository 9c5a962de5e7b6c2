#pragma once
// The rewarded-ad offer panel. The menu wallet listens to OnEarnedReward of the
// class-wide instance, which the panel registers at its creation.
#include "platform/core/all.h"

class RewardPanel : public engine::Component {
 public:
  static inline engine::Ref<RewardPanel> instance;
  engine::Event<> OnEarnedReward;

 protected:
  void Awake() override { instance = this; }
};
