#pragma once
// A stage card of the menu: bought like a vehicle card; selecting an owned one
// switches the level page and the stage icon.
#include "game/menu/level_choose.h"
#include "game/menu/stage_select_icon.h"
#include "game/menu/unlock_card.h"

class StageUnlock : public UnlockCard {
 public:
  engine::Ref<LevelChoose> levelChoose;
  engine::Ref<StageSelectIcon> stageSelect;

  static inline engine::RunValue<int> selectBaju{0};

  void BuyOrSelect();
  void Select();

 protected:
  void Start() override;
  void Update() override { Select(); }
};
