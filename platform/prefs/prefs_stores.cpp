#include "platform/prefs/prefs_stores.h"

#include <ctime>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

PrefsStores InMemory(const std::string& why) {
  Debug::LogError("Prefs: " + why + "; settings and progress will not be saved this run");
  return {std::make_unique<MemoryPrefsStore>(), std::make_unique<MemoryPrefsStore>(), false};
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return std::string(text, n);
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file and its companions to an unused name. The companions keep
// SQLite's naming (<aside>-wal) so the kept file opens with its own WAL. (The
// -shm is only an index that SQLite rebuilds from the WAL, and may have been
// rebuilt by the failed open; the file and its WAL are as they were found.)
// Returns the new name, or empty when the file could not be moved.
fs::path MoveAside(const fs::path& file, std::string& error) {
  const std::string base = file.string() + ".corrupt-" + Timestamp();
  static constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
  fs::path aside;
  // rename() replaces its target silently, so two failures in one second must
  // not share a name.
  for (int n = 0; n < 1000 && aside.empty(); ++n) {
    fs::path candidate = n == 0 ? base : base + "-" + std::to_string(n);
    bool taken = Exists(candidate);
    for (const char* c : kCompanions) taken = taken || Exists(candidate.string() + c);
    if (!taken) aside = std::move(candidate);
  }
  if (aside.empty()) {
    error = "no free name to keep it under";
    return {};
  }
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message() + "; it was left in place";
    return {};
  }
  for (const char* c : kCompanions) {
    const fs::path companion = file.string() + c;
    if (!Exists(companion)) continue;
    fs::rename(companion, aside.string() + c, ec);
    if (ec) {
      // A stale companion next to a fresh file would be replayed into it.
      error = "it went to " + aside.filename().string() + " but " + companion.filename().string() +
              " stayed: " + ec.message();
      return {};
    }
  }
  return aside;
}

}  // namespace

PrefsStores OpenPrefsStores(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) return InMemory("cannot create the data dir " + dataDir.string() + " (" + ec.message() + ")");

  const fs::path file = dataDir / kPrefsFileName;
  SqlitePrefsStore::Opened opened = SqlitePrefsStore::Open(file);
  if (opened.status == SqlitePrefsStore::OpenStatus::Corrupt) {
    std::string error;
    const fs::path aside = MoveAside(file, error);
    if (aside.empty())
      return InMemory(file.string() + " is unusable (" + opened.error + ") and could not be moved aside (" + error +
                      ")");
    Debug::LogError("Prefs: " + file.string() + " is unusable (" + opened.error + "); kept it as " +
                    aside.filename().string() + " and started a fresh store");
    opened = SqlitePrefsStore::Open(file);
  }
  if (opened.status != SqlitePrefsStore::OpenStatus::Ok)
    return InMemory("cannot use " + file.string() + " (" + opened.error + ")");
  return {std::move(opened.prefs), std::move(opened.shared), true};
}

}  // namespace engine
