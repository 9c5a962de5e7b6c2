#pragma once
// Shows the level page of the selected stage.
#include <vector>

#include "platform/core/all.h"

class LevelChoose : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> level;  // one page per stage number
  void SelectLevel();

 protected:
  void Start() override { SelectLevel(); }
};
