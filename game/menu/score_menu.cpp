#include "game/menu/score_menu.h"

#include <string>

#include "framework/ads/promo/reward_panel.h"
#include "game/state/money_format.h"
#include "game/state/wallet.h"

void ScoreMenu::Start() {
  Wallet::LoadMirrors();
  nfi = MoneyFormat();
  if (auto* panel = RewardPanel::instance.get()) panel->OnEarnedReward.Add(this, &ScoreMenu::RewardEarned);
}

void ScoreMenu::Update() {
  if (auto* t = coinText.get()) t->SetText(FormatMoney(coin, nfi));
  if (auto* t = berlianText.get()) t->SetText(std::to_string(berlian));
}

void ScoreMenu::OnDestroy() {
  if (auto* panel = RewardPanel::instance.get()) panel->OnEarnedReward.Remove(this, &ScoreMenu::RewardEarned);
}

void ScoreMenu::RewardEarned() { Wallet::AddBerlian(kRewardGems); }
