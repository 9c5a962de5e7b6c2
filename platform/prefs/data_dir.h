#pragma once
// Where the player's files live: the --data-dir value when given (an empty
// value counts as not given), else
// $XDG_DATA_HOME/crate-hauler when that is an absolute path, else
// $HOME/.local/share/crate-hauler.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

std::filesystem::path ResolveDataDir(std::optional<std::string> flag);

}  // namespace engine
