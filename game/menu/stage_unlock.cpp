/*
 * Handles a stage card's click and keeps its selection marker current. The marker is compared with
 * the saved stage every frame, so the previous card drops its marker without being told.
 */
#include "game/menu/stage_unlock.h"

#include "game/menu/card_number.h"
#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/prefs/prefs.h"

void StageUnlock::Select() { MarkSelection(Saved::SelectedStage()); }

void StageUnlock::BuyOrSelect() {
  if (TryBuy(GameKeys::kStagePrefix)) return;
  selectBaju = CardNumber(gameObject());
  // Stored before the page and icon are refreshed, because the icon reads the saved stage instead
  // of receiving a number.
  engine::Prefs::SetInt(GameKeys::kSelectStage, selectBaju);
  if (auto* page = levelChoose.get()) page->SelectLevel();
  if (auto* icon = stageSelect.get()) icon->StageSelect();
}

void StageUnlock::Start() { StartCard(GameKeys::kStagePrefix); }
