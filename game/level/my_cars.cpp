#include "game/level/my_cars.h"

#include <string>

#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/prefs/prefs.h"

int MyCars::ChooseEntry(int selected) const {
  if (selected >= 0 && static_cast<size_t>(selected) < CarsActive.size() && CarsActive[static_cast<size_t>(selected)])
    return selected;
  engine::Debug::LogWarning("\"SELECT Cars\" is " + std::to_string(selected) +
                            ", which names no vehicle; using vehicle 1");
  return 1;
}

void MyCars::Awake() {
  for (auto& car : CarsActive)
    if (auto* go = car.get()) go->SetActive(false);
  const int entry = ChooseEntry(Saved::SelectedVehicle());
  if (static_cast<size_t>(entry) < CarsActive.size())
    if (auto* go = CarsActive[static_cast<size_t>(entry)].get()) go->SetActive(true);
}
