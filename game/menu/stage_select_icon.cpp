/*
 * Passes the icons and the saved stage number to ShowSelected, at start and whenever a stage card
 * is selected.
 */
#include "game/menu/stage_select_icon.h"

#include "game/menu/indexed_selection.h"
#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/prefs/prefs.h"

void StageSelectIcon::StageSelect() { ShowSelected(Stage, Saved::SelectedStage(), 1, "\"SELECT Stage\""); }
