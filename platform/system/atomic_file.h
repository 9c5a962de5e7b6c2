#pragma once
// Writes a whole file so that readers see either the old file or the new one,
// never a half-written one (a screenshot read by a test while the game runs).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// Whether the new file reaches the disk before it replaces the old one. A
// file whose loss in a power cut costs nothing but a little time may skip the
// wait: it is still never seen half-written.
enum class FlushToDisk { Yes, No };

// Writes to a temporary file beside `path`, flushes it to disk (unless told
// not to) and renames it over `path`. On failure the temporary file is
// removed, `path` is left as it was and `error` says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                         std::string* error = nullptr, FlushToDisk flush = FlushToDisk::Yes);

}  // namespace engine
