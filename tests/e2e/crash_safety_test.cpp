// The game killed with SIGKILL at random moments while the autopilot plays on
// from the menu: after every kill the store is a sound SQLite file, the game
// starts on it without setting anything aside, and no stored progress ever
// goes backwards. A few kills run in every test pass; set CRATE_CRASH_ROUNDS
// (and CRATE_CRASH_SEED to repeat a run) for a long one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/run_game.h"

namespace {

namespace fs = std::filesystem;

unsigned EnvNumber(const char* name, unsigned fallback) {
  const char* v = std::getenv(name);
  return v && *v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : fallback;
}

struct Store {
  std::vector<std::string> integrity;
  std::map<std::string, long long> progress;  // the values that only ever grow while the autopilot plays
};

Store ReadStore(const fs::path& file) {
  Store out;
  sqlite3* db = nullptr;
  // Opened for writing, as the game opens it: a kill while the store is being
  // made can leave a hot journal, which must be rolled back before anything is
  // read, and a read-only connection refuses to ("attempt to write a readonly
  // database").
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    out.integrity = {std::string("cannot open: ") + sqlite3_errmsg(db)};
    sqlite3_close(db);
    return out;
  }
  auto each = [&](const char* sql, auto&& row) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
      out.integrity.push_back(std::string("cannot query: ") + sqlite3_errmsg(db));
      return;
    }
    while (sqlite3_step(s) == SQLITE_ROW) row(s);
    sqlite3_finalize(s);
  };
  each("PRAGMA integrity_check",
       [&](sqlite3_stmt* s) { out.integrity.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))); });
  each(
      "SELECT key, value FROM prefs WHERE type = 'int' AND (key IN ('COINS', 'BERLIAN', 'Star Game', 'Star') OR "
      "(key GLOB 'Level[0-9]*'))",
      [&](sqlite3_stmt* s) {
        out.progress[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
      });
  sqlite3_close(db);
  return out;
}

TEST(CrashSafety, KilledAtRandomMomentsTheStoreStaysSoundAndProgressNeverGoesBack) {
  const fs::path binary = e2e::GameBinary();
  ASSERT_FALSE(binary.empty()) << "crate-hauler is not built";
  const unsigned rounds = EnvNumber("CRATE_CRASH_ROUNDS", 6);
  const unsigned seed = EnvNumber("CRATE_CRASH_SEED", std::random_device{}());
  RecordProperty("seed", std::to_string(seed));
  SCOPED_TRACE("CRATE_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  // From the menu's first frames to the middle of the second level.
  std::uniform_real_distribution<double> moment(0.05, 2.5);

  e2e::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  const std::vector<std::string> play = {"--data-dir",  dir.path().string(), "--headless",
                                         "--autopilot", "--seconds",         "100000"};
  std::map<std::string, long long> before;
  int killed = 0;
  for (unsigned round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const e2e::Result r = e2e::Run(binary, play, {}, moment(rng));
    if (r.exitCode == -1) ++killed;
    if (!fs::exists(file)) continue;  // killed before the store was made

    const Store store = ReadStore(file);
    ASSERT_EQ(store.integrity, std::vector<std::string>{"ok"});
    for (const auto& [key, value] : before) {
      const auto now = store.progress.find(key);
      ASSERT_NE(now, store.progress.end()) << key << " is gone";
      EXPECT_GE(now->second, value) << key << " went back";
    }
    before = store.progress;

    const e2e::Result start = e2e::Run(binary, {"--data-dir", dir.path().string(), "--headless", "--frames", "5"});
    ASSERT_EQ(start.exitCode, 0) << start.err;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << "the store was set aside";
  }
  EXPECT_GT(killed, 0) << "no run was killed while it played";
}

}  // namespace
