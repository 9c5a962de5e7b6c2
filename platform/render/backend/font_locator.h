#pragma once
// Finds the DejaVu Sans files at run time: the usual system font folders
// first, then fontconfig (fc-match, run without a shell). The fonts are never
// shipped with the game.
#include <optional>
#include <string>

namespace engine {

struct FontFiles {
  std::string regular;
  std::string bold;  // empty: draw bold with the regular face emboldened
};

// Empty when no DejaVu Sans can be found anywhere.
std::optional<FontFiles> LocateDejaVuSans();

}  // namespace engine
