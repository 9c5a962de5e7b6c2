#pragma once
// Shows the icon of the selected stage.
#include <vector>

#include "platform/core/all.h"

class StageSelectIcon : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> Stage;  // one icon per stage number
  void StageSelect();

 protected:
  void Start() override { StageSelect(); }
};
