#pragma once
// The more-apps link: set by the ad settings at the end of loading; the
// button opens it.
#include <string>

#include "platform/core/all.h"

class MoreApps : public engine::Component {
 public:
  static inline engine::RunValue<std::string> Url{std::string{}};

  void MoreAppsURL();
};
