#pragma once
#include <string>

namespace engine {
// The SDL version the game runs on, for diagnostics.
std::string SdlVersionText();
}  // namespace engine
