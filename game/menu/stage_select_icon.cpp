#include "game/menu/stage_select_icon.h"

#include "game/menu/indexed_selection.h"
#include "game/state/game_keys.h"
#include "platform/prefs/prefs.h"

void StageSelectIcon::StageSelect() {
  ShowSelected(Stage, engine::Prefs::GetInt(GameKeys::kSelectStage, 1), 1, "\"SELECT Stage\"");
}
