// A preference write and read through Prefs against bare SQLite doing the same
// work the plainest way: a `kv(key TEXT PRIMARY KEY, value)` table with the
// store's pragmas, one autocommit UPSERT per write. WriteRatio and ReadRatio
// time both side by side (`ratio` is the store over bare SQLite; the goal for
// a write is at most 1.2).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "bench/side_by_side.h"
#include "bench/temp_store.h"
#include "platform/prefs/prefs.h"

namespace {

// The store's pragmas on a plain key-value table, with nothing of the store's
// schema (no type column, no CHECK) or code around them.
class BareStore {
 public:
  explicit BareStore(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE kv (key TEXT PRIMARY KEY, value);",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(
        db_, "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", -1,
        &upsert_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &select_, nullptr);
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
    sqlite3_bind_int(upsert_, 2, value);
    const bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    return ok;
  }
  int Select(const char* key) {
    sqlite3_bind_text(select_, 1, key, -1, SQLITE_STATIC);
    int value = -1;
    if (sqlite3_step(select_) == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_INTEGER)
      value = sqlite3_column_int(select_, 0);
    sqlite3_reset(select_);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

void PrefsSetInt(benchmark::State& state) {
  const bench::TempStore store(state);
  if (!store) return;
  int i = 0;
  for (auto _ : state) engine::Prefs::SetInt("COINS", ++i);
}
BENCHMARK(PrefsSetInt);

void BareUpsert(benchmark::State& state) {
  const bench::TempDir dir;
  BareStore bare(dir.path() / "bare.sqlite3");
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bare.Upsert("COINS", ++i));
}
BENCHMARK(BareUpsert);

void PrefsGetInt(benchmark::State& state) {
  const bench::TempStore store(state);
  if (!store) return;
  engine::Prefs::SetInt("SELECT Cars", 3);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetInt("SELECT Cars", 1));
}
BENCHMARK(PrefsGetInt);

void BareSelect(benchmark::State& state) {
  const bench::TempDir dir;
  BareStore bare(dir.path() / "bare.sqlite3");
  bare.Upsert("SELECT Cars", 3);
  for (auto _ : state) benchmark::DoNotOptimize(bare.Select("SELECT Cars"));
}
BENCHMARK(BareSelect);

// A rewrite of a key that exists, as the game does all the time (coins,
// settings sliders), and the first write of new keys.
void WriteRatio(benchmark::State& state) {
  const bench::TempStore store(state);
  if (!store) return;
  BareStore bare(store.path() / "bare.sqlite3");
  int i = 0, j = 0;
  bench::SideBySide(
      state, [&] { engine::Prefs::SetInt("COINS", ++i); },
      [&] { benchmark::DoNotOptimize(bare.Upsert("COINS", ++j)); });
}
BENCHMARK(WriteRatio);

void NewKeyWriteRatio(benchmark::State& state) {
  const bench::TempStore store(state);
  if (!store) return;
  BareStore bare(store.path() / "bare.sqlite3");
  int i = 0;
  std::string key;
  bench::SideBySide(
      state,
      [&] {
        key = "level" + std::to_string(++i);
        engine::Prefs::SetInt(key, i);
      },
      [&] { benchmark::DoNotOptimize(bare.Upsert(key.c_str(), i)); });
}
BENCHMARK(NewKeyWriteRatio);

void ReadRatio(benchmark::State& state) {
  const bench::TempStore store(state);
  if (!store) return;
  BareStore bare(store.path() / "bare.sqlite3");
  engine::Prefs::SetInt("SELECT Cars", 3);
  bare.Upsert("SELECT Cars", 3);
  bench::SideBySide(
      state, [&] { benchmark::DoNotOptimize(engine::Prefs::GetInt("SELECT Cars", 1)); },
      [&] { benchmark::DoNotOptimize(bare.Select("SELECT Cars")); });
}
BENCHMARK(ReadRatio);

}  // namespace
