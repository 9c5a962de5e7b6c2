#pragma once
// Whether the running level has been finished. The finish line sets it (it is
// Finish::finish); the vehicle and the cargo counter read it here, so the
// driving folder never reaches up into the level flow.
#include "platform/core/run_value.h"

struct LevelEnd {
  static inline engine::RunValue<bool> finished{false};
};
