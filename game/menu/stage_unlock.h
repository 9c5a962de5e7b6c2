#pragma once
// A stage card of the menu: bought like a vehicle card; an owned card selects
// its stage, which switches the level page and the stage icon.
#include <string>

#include "game/menu/level_choose.h"
#include "game/menu/stage_select_icon.h"
#include "platform/core/all.h"
#include "platform/ui/text.h"

class StageUnlock : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Lock;
  engine::Ref<engine::GameObject> Unlock;
  std::string carsName;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> priceText;
  bool unlock = false;
  bool useBerlian = false;
  int priceBerlian = 0;
  int priceCoins = 0;
  engine::Ref<engine::GameObject> select;
  engine::Ref<engine::GameObject> backgroundSelect;
  engine::Ref<LevelChoose> levelChoose;
  engine::Ref<StageSelectIcon> stageSelect;

  static inline engine::RunValue<int> selectBaju{0};

  void BuyOrSelect();
  void FormatText();
  void Select();

 protected:
  void Start() override;
  void Update() override { Select(); }

 private:
  int index = 0;
};
