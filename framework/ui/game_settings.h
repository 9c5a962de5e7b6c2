#pragma once
// The application's identity as the build knows it. Nothing reads these at
// run time; they sit on a scene object so tools (and the diagnostics screen)
// can show what the build calls itself.
#include <string>

#include "platform/core/component.h"

class GameSettings : public engine::Component {
 public:
  std::string product = "Nama Aplikasi";
  std::string company = "Name tirun";
  std::string packageName = "com.NameTirun.NameAplikasi";
  float version = 0.1f;
  int versionCode = 1;
};
