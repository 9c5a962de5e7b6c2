#pragma once
// The menu wallet: the live coin and gem balances for the whole run.
#include "platform/core/all.h"

class ScoreMenu : public engine::Component {
 public:
  static inline engine::RunValue<int> coin{0};
  static inline engine::RunValue<int> berlian{0};
};
