#include "game/menu/level_choose.h"

#include "game/menu/indexed_selection.h"
#include "game/state/game_keys.h"
#include "platform/prefs/prefs.h"

void LevelChoose::SelectLevel() {
  ShowSelected(level, engine::Prefs::GetInt(GameKeys::kSelectStage, 1), 1, "\"SELECT Stage\"");
}
