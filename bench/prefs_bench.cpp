// A preference write and read through Prefs against bare SQLite doing the same
// on the same schema, pragmas and kind of file, in the same run. Compare
// PrefsSetInt with BareUpsert and PrefsGetInt with BareSelect.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/prefs/prefs.h"

namespace {

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The store's own schema and pragmas, with nothing of the store around them.
class BareStore {
 public:
  explicit BareStore(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
                 "('int','float','string')), value NOT NULL);",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                       " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select_, nullptr);
  }
  ~BareStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_);
    sqlite3_close(db_);
  }
  BareStore(const BareStore&) = delete;
  BareStore& operator=(const BareStore&) = delete;

  bool Upsert(const char* key, int value) {
    sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 3, value);
    const bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    return ok;
  }
  int Select(const char* key) {
    sqlite3_bind_text(select_, 1, key, -1, SQLITE_STATIC);
    int value = -1;
    if (sqlite3_step(select_) == SQLITE_ROW && sqlite3_column_type(select_, 1) == SQLITE_INTEGER)
      value = sqlite3_column_int(select_, 1);
    sqlite3_reset(select_);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

void PrefsSetInt(benchmark::State& state) {
  BenchDir dir;
  if (!engine::Prefs::Open(dir.path())) state.SkipWithError("no SQLite store");
  int i = 0;
  for (auto _ : state) engine::Prefs::SetInt("COINS", ++i);
  engine::Prefs::Close();
}
BENCHMARK(PrefsSetInt);

void BareUpsert(benchmark::State& state) {
  BenchDir dir;
  BareStore bare(dir.path() / "bare.sqlite3");
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bare.Upsert("COINS", ++i));
}
BENCHMARK(BareUpsert);

void PrefsGetInt(benchmark::State& state) {
  BenchDir dir;
  if (!engine::Prefs::Open(dir.path())) state.SkipWithError("no SQLite store");
  engine::Prefs::SetInt("SELECT Cars", 3);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetInt("SELECT Cars", 1));
  engine::Prefs::Close();
}
BENCHMARK(PrefsGetInt);

void BareSelect(benchmark::State& state) {
  BenchDir dir;
  BareStore bare(dir.path() / "bare.sqlite3");
  bare.Upsert("SELECT Cars", 3);
  for (auto _ : state) benchmark::DoNotOptimize(bare.Select("SELECT Cars"));
}
BENCHMARK(BareSelect);

}  // namespace
