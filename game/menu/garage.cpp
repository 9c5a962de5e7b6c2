/*
 * Loads the saved steps of one upgrade for the selected vehicle, shows its price and count, and
 * sells further steps. The public upgrade methods each pass a Step to Upgrade, which hands
 * PurchaseFeedback the prices, the changes a purchase makes and whether a step is left. Load has
 * to run before a sale, because the stored keys are built from index.
 */
#include "game/menu/garage.h"

#include "game/menu/purchase_feedback.h"
#include "game/state/game_keys.h"
#include "game/state/money_format.h"
#include "game/state/saved_values.h"
#include "game/state/wallet.h"
#include "platform/data/number_format.h"
#include "platform/prefs/prefs.h"

using engine::Prefs;

void Garage::Start() { Load(); }

void Garage::OnEnable() {
  // The first load is left to Start; only a later showing of the panel reloads here.
  if (loaded) Load();
}

void Garage::Load() {
  loaded = true;
  // The vehicle the menu shows and the level plays, so a step is bought for it.
  index = Saved::SelectedVehicle();
  indexUpgrade = Saved::UpgradeCount(garageName, index, maxUpgrade);
  upgrdeEngine = Saved::EngineBonus(index);
  upgradeFuel = Saved::FuelBonus(index);
  TextFormat();
  ShowLevel();
  if (auto* t = textName.get()) t->SetText(engine::ToUpper(garageName));
}

void Garage::TextFormat() {
  // A maxed upgrade has nothing left to sell: no price, and no coin beside it.
  if (auto* t = priceText.get())
    t->SetText(maxed() ? std::string("MAX") : FormatMoney(useBerlian ? priceBerlian : priceCoins, MoneyFormat()));
  if (auto* icon = priceIcon.get()) icon->SetActive(!maxed());
}

void Garage::ShowLevel() {
  if (auto* t = textUpdate.get()) t->SetText(std::to_string(indexUpgrade) + "/" + std::to_string(maxUpgrade));
}

void Garage::UpgradeEngine() { Upgrade(Step::Engine); }
void Garage::UpgradeSuspension() { Upgrade(Step::Suspension); }
void Garage::UpgradeFuel() { Upgrade(Step::Fuel); }
void Garage::UpgradeTire() { Upgrade(Step::Tire); }

void Garage::Upgrade(Step step) {
  PurchaseFeedback::Try(
      *this, {useBerlian, priceBerlian, priceCoins},
      [&] {
        if (step == Step::Engine) {
          upgrdeEngine = Wallet::SaturatingAdd(upgrdeEngine, AddEngine);
          Prefs::SetInt(GameKeys::EngineCars(index), upgrdeEngine);
        } else if (step == Step::Fuel) {
          upgradeFuel = Wallet::SaturatingAdd(upgradeFuel, AddFuel);
          Prefs::SetInt(GameKeys::FuelCars(index), upgradeFuel);
        }
        // Raised before it is stored and shown: a purchase at 4 of 5 writes 5, and the label reads
        // 5/5 and the price MAX at once.
        ++indexUpgrade;
        Prefs::SetInt(GameKeys::GarageLevel(garageName, index), indexUpgrade);
        ShowLevel();
        TextFormat();
      },
      indexUpgrade < maxUpgrade);
}
