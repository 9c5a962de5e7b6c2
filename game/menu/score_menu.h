#pragma once
// The menu wallet: loads the balances when the menu starts, shows them every
// frame and pays 15 gems for every rewarded ad watched to the end.
#include "game/state/wallet.h"
#include "platform/core/all.h"
#include "platform/data/number_format.h"
#include "platform/ui/text.h"

class ScoreMenu : public engine::Component {
 public:
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Text> berlianText;

  // The live balances for the whole run of the game. They are kept with the
  // wallet in game/state; these names show the same two values.
  static inline engine::RunValue<int>& coin = Wallet::coin;
  static inline engine::RunValue<int>& berlian = Wallet::berlian;

  static constexpr int kRewardGems = 15;
  void RewardEarned();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::NumberFormatInfo nfi;
  // What the labels show: a rise shows at once, a payment counts down to
  // the new balance over about half a second.
  static constexpr float kCountDownSeconds = 0.6f;
  double shownCoin = -1, shownBerlian = -1;
  double coinRate = 0, berlianRate = 0;
  static double Follow(double shown, int actual, double& rate);
};
