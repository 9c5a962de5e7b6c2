#include "game/driving/score.h"

#include <string>

#include "game/driving/box_value.h"
#include "game/state/money_format.h"

void Score::Start() {
  Coins = 0;
  BerlianScore = 0;
  nfi = MoneyFormat();
}

void Score::Update() {
  if (auto* t = TextScore.get()) t->SetText(FormatMoney(Coins, nfi));
  if (auto* t = ScoreBox.get()) t->SetText(std::to_string(BoxValue::box));
  if (auto* t = myCount.get()) t->SetText("/ " + std::to_string(boxCount));
  if (auto* t = BerlianText.get()) t->SetText(std::to_string(BerlianScore));
}
