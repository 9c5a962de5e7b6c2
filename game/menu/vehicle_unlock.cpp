/*
 * Fills in a vehicle card's statistics, then leaves ownership, purchase and marker to the shared
 * card code. A click either tries to buy or selects, so a newly bought vehicle needs a second
 * click to be selected.
 */
#include "game/menu/vehicle_unlock.h"

#include <string>

#include "game/menu/card_number.h"
#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/prefs/prefs.h"

void VehicleUnlock::Start() {
  if (auto* t = boxText.get()) t->SetText(std::to_string(box));
  if (auto* t = engineText.get()) t->SetText(std::to_string(engine));
  if (auto* t = fuelText.get()) t->SetText(std::to_string(fuel));
  if (auto* t = tireText.get()) t->SetText(std::to_string(tire));
  StartCard(GameKeys::kCarsPrefix);
}

void VehicleUnlock::Select() { MarkSelection(Saved::SelectedVehicle()); }

void VehicleUnlock::BuyOrSelect() {
  if (TryBuy(GameKeys::kCarsPrefix)) return;  // a purchase never selects
  SelectCars = CardNumber(gameObject());
  // Saved before the icon is refreshed; the card markers follow through Select, which reads the
  // saved vehicle every frame.
  engine::Prefs::SetInt(GameKeys::kSelectCars, SelectCars);
  if (auto* icon = CarsSelect.get()) icon->CarsSelect();
}
