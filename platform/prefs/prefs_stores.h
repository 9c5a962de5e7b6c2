#pragma once
// Opening the player's store from the data dir at start-up. A damaged file is
// never overwritten: it is renamed aside (prefs.sqlite3.corrupt-YYYYMMDD-HHMMSS,
// its -wal/-shm companions alongside) and the game starts on a fresh file. When
// the dir cannot hold a file at all, the game runs on memory. Both cases log an
// error; neither throws.
#include <filesystem>
#include <memory>

#include "platform/prefs/prefs_store.h"

namespace engine {

struct PrefsStores {
  std::unique_ptr<PrefsStore> prefs;   // table prefs
  std::unique_ptr<PrefsStore> shared;  // table shared_prefs
  bool persistent = false;             // false when running on memory
};

inline constexpr const char* kPrefsFileName = "prefs.sqlite3";

PrefsStores OpenPrefsStores(const std::filesystem::path& dataDir);

}  // namespace engine
