#pragma once
// The limits of the content files, checked on the parsed document before the
// loader reads it. A member outside its range (or of the wrong kind) costs one
// error naming the file, the member and what is allowed; a number past a bound
// takes that bound, anything else is removed so that the loader uses the
// member's default; a list longer than its cap is cut to it. What is left can
// neither allocate without bound, wrap a number, put a body where the physics
// cannot step it, nor point past the data's own lists. The loader takes what
// is left as it stands: every range is decided here, and only here.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace content_limits {

inline constexpr int kMaxVehicles = 16;
inline constexpr int kMaxStages = 16;
inline constexpr int kMaxLevels = 99;
inline constexpr int kMaxGarageButtons = 4;
inline constexpr int kMaxShopOffers = 8;
inline constexpr int kMaxPickups = 1000;
inline constexpr int kMaxPrice = 100000000;
inline constexpr int kMaxNameLength = 40;
// Content files are a few kilobytes; anything far larger is not ours.
inline constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

}  // namespace content_limits

// game.json: every member the loader reads.
void CheckGameContent(nlohmann::json& doc, const std::string& file);
// A level file; `stages` is the number of stages of the game's content.
void CheckLevelContent(nlohmann::json& doc, const std::string& file, int stages);

// The bytes of a content file: only a regular file of at most
// content_limits::kMaxFileBytes is read (a FIFO, a device or a folder in its
// place is refused without blocking). Empty with `error` set otherwise.
std::optional<std::string> ReadContentFile(const std::filesystem::path& path, std::string& error);
