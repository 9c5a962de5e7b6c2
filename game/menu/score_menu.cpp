/*
 * Keeps the two balance labels in step with the wallet and adds gems when the reward panel reports
 * an earned reward. The labels have their own shown values, which Update moves towards the live
 * balances, so the animation never changes the money itself.
 */
#include "game/menu/score_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/ads/promo/reward_panel.h"
#include "game/state/money_format.h"
#include "game/state/wallet.h"

void ScoreMenu::Start() {
  Wallet::LoadMirrors();
  nfi = MoneyFormat();
  if (auto* panel = RewardPanel::instance.get()) panel->OnEarnedReward.Add(this, &ScoreMenu::RewardEarned);
}

double ScoreMenu::Follow(double shown, int actual, double& rate) {
  // A negative shown value means nothing has been shown yet, so the first frame takes the balance
  // without counting.
  if (shown < 0 || actual >= shown) {
    rate = 0;
    return actual;
  }
  // The speed is fixed when a fall begins: 500 down to 200 gives 300 / 0.6 = 500 a second. A
  // further payment during the count keeps that speed and so takes longer.
  if (rate <= 0) rate = (shown - actual) / kCountDownSeconds;
  const double next = std::max<double>(actual, shown - rate * engine::Time::unscaledDeltaTime);
  if (next <= actual) rate = 0;
  return next;
}

void ScoreMenu::Update() {
  shownCoin = Follow(shownCoin, coin, coinRate);
  shownBerlian = Follow(shownBerlian, berlian, berlianRate);
  // Rounding up keeps the label from showing less than the real balance during a count.
  if (auto* t = coinText.get()) t->SetText(FormatMoney(static_cast<int>(std::ceil(shownCoin)), nfi));
  if (auto* t = berlianText.get()) t->SetText(std::to_string(static_cast<int>(std::ceil(shownBerlian))));
}

void ScoreMenu::OnDestroy() {
  if (auto* panel = RewardPanel::instance.get()) panel->OnEarnedReward.Remove(this, &ScoreMenu::RewardEarned);
}

void ScoreMenu::RewardEarned() { Wallet::AddBerlian(kRewardGems); }
