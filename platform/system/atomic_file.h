#pragma once
// Writes a whole file so that readers see either the old file or the new one,
// never a half-written one (a screenshot read by a test while the game runs).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// Writes to a temporary file beside `path`, flushes it to disk and renames it
// over `path`. On failure the temporary file is removed, `path` is left as it
// was and `error` says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                         std::string* error = nullptr);

}  // namespace engine
