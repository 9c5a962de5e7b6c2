/*
 * Shows the icon of the saved vehicle through ShowSelected, with entry 1 as the fallback.
 */
#include "game/menu/cars_select_icon.h"

#include "game/menu/indexed_selection.h"
#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/prefs/prefs.h"

void CarsSelectIcon::CarsSelect() { ShowSelected(Cars, Saved::SelectedVehicle(), 1, "\"SELECT Cars\""); }
