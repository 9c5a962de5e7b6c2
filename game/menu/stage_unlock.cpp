#include "game/menu/stage_unlock.h"

#include "game/menu/card_number.h"
#include "game/state/game_keys.h"
#include "game/state/money_format.h"
#include "game/state/wallet.h"
#include "platform/prefs/prefs.h"

using engine::Prefs;

void StageUnlock::Start() {
  index = CardNumber(gameObject());
  if (Prefs::GetInt(GameKeys::Stage(index), 0) == 1) {
    SetShown(Lock, false);
    SetShown(Unlock, true);
  } else if (unlock) {
    SetShown(Lock, false);
    SetShown(Unlock, true);
    if (auto* t = nameText.get()) t->SetText(engine::ToUpper(carsName));
  } else {
    FormatText();
    SetShown(Lock, true);
    SetShown(Unlock, false);
  }
}

void StageUnlock::Select() {
  const bool selected = Prefs::GetInt(GameKeys::kSelectStage, 1) == index;
  SetShown(select, selected);
  SetShown(backgroundSelect, !selected);
}

void StageUnlock::BuyOrSelect() {
  if (IsShown(Lock)) {
    Wallet::TryPurchase({useBerlian, priceBerlian, priceCoins}, [this] {
      SetShown(Unlock, true);
      SetShown(Lock, false);
      Prefs::SetInt(GameKeys::Stage(index), 1);
    });
    return;
  }
  selectBaju = CardNumber(gameObject());
  Prefs::SetInt(GameKeys::kSelectStage, selectBaju);
  if (auto* page = levelChoose.get()) page->SelectLevel();
  if (auto* icon = stageSelect.get()) icon->StageSelect();
}

void StageUnlock::FormatText() {
  if (auto* t = priceText.get()) t->SetText(FormatMoney(useBerlian ? priceBerlian : priceCoins, MoneyFormat()));
}
