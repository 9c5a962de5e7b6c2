#include "game/level/my_cars.h"

#include <string>

#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/prefs/prefs.h"

bool MyCars::Has(int index) const {
  return index >= 0 && static_cast<size_t>(index) < CarsMade.size() && CarsMade[static_cast<size_t>(index)];
}

int MyCars::ChooseEntry(int selected, bool quiet) const {
  if (Has(selected)) return selected;
  if (!quiet)
    engine::Debug::LogWarning("\"SELECT Cars\" is " + std::to_string(selected) +
                              ", which names no vehicle; using vehicle 1");
  return 1;
}

engine::GameObject* MyCars::Car(int index) {
  if (!Has(index)) return nullptr;
  const auto at = static_cast<size_t>(index);
  if (CarsActive.size() <= at) CarsActive.resize(at + 1);
  if (auto* built = CarsActive[at].get()) return built;
  // Built in a batch of its own, so it is switched off before any part of it
  // wakes: a vehicle nobody shows makes no bodies and paints nothing.
  engine::GameObject* built = engine::Instantiate(
      [&](engine::Transform* parent) {
        engine::GameObject* go = CarsMade[at](parent);
        if (go && woken_ && index != shown_) go->SetActive(false);
        return go;
      },
      &transform());
  CarsActive[at] = built;
  return built;
}

void MyCars::Awake() {
  woken_ = true;
  for (auto& car : CarsActive)
    if (auto* go = car.get()) go->SetActive(false);
  shown_ = ChooseEntry(Saved::SelectedVehicle());
  if (auto* go = Car(shown_)) go->SetActive(true);
}
