#pragma once
// The more-apps link: set by the ad settings at the end of loading.
#include <string>

#include "platform/core/run_value.h"

class MoreApps {
 public:
  static inline engine::RunValue<std::string> Url{std::string{}};
};
