#include "game/menu/vehicle_unlock.h"

#include "game/menu/card_number.h"
#include "game/state/game_keys.h"
#include "game/state/money_format.h"
#include "game/state/wallet.h"
#include "platform/prefs/prefs.h"

using engine::Prefs;

void VehicleUnlock::Start() {
  if (auto* t = boxText.get()) t->SetText(std::to_string(box));
  if (auto* t = engineText.get()) t->SetText(std::to_string(engine));
  if (auto* t = fuelText.get()) t->SetText(std::to_string(fuel));
  if (auto* t = tireText.get()) t->SetText(std::to_string(tire));
  index = CardNumber(gameObject());
  if (Prefs::GetInt(GameKeys::Cars(index), 0) == 1) {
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

void VehicleUnlock::Select() {
  const bool selected = Prefs::GetInt(GameKeys::kSelectCars, 1) == index;
  SetShown(select, selected);
  SetShown(backgroundSelect, !selected);
}

void VehicleUnlock::BuyOrSelect() {
  if (IsShown(Lock)) {
    Wallet::TryPurchase({useBerlian, priceBerlian, priceCoins}, [this] {
      SetShown(Unlock, true);
      SetShown(Lock, false);
      Prefs::SetInt(GameKeys::Cars(index), 1);
    });
    return;
  }
  SelectCars = CardNumber(gameObject());
  Prefs::SetInt(GameKeys::kSelectCars, SelectCars);
  if (auto* icon = CarsSelect.get()) icon->CarsSelect();
}

void VehicleUnlock::FormatText() {
  if (auto* t = priceText.get()) t->SetText(FormatMoney(useBerlian ? priceBerlian : priceCoins, MoneyFormat()));
}
