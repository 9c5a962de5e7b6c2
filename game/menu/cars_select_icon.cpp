#include "game/menu/cars_select_icon.h"

#include "game/menu/indexed_selection.h"
#include "game/state/game_keys.h"
#include "platform/prefs/prefs.h"

void CarsSelectIcon::CarsSelect() {
  ShowSelected(Cars, engine::Prefs::GetInt(GameKeys::kSelectCars, 1), 1, "\"SELECT Cars\"");
}
