/*
 * Shows the page of the saved stage through ShowSelected, with entry 1 as the fallback.
 */
#include "game/menu/level_choose.h"

#include "game/menu/indexed_selection.h"
#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/prefs/prefs.h"

void LevelChoose::SelectLevel() { ShowSelected(level, Saved::SelectedStage(), 1, "\"SELECT Stage\""); }
