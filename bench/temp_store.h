#pragma once
// A fresh folder per benchmark, removed with everything in it afterwards, and
// the game's preference store opened in one: the benchmarks that touch SQLite
// time a store of their own, never the player's.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/prefs/prefs.h"
#include "tests/support/temp_dir.h"

namespace bench {

// The tests' temporary folder: one class for both.
using TempDir = test::TempDir;

// engine::Prefs on a SQLite file in a TempDir for as long as this lives. When
// the store cannot be opened the benchmark is marked skipped (its loop then
// runs no iteration) and this converts to false.
class TempStore {
 public:
  explicit TempStore(benchmark::State& state) : open_(engine::Prefs::Open(dir_.path())) {
    if (!open_) state.SkipWithError("no SQLite store");
  }
  ~TempStore() { engine::Prefs::Close(); }
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

  explicit operator bool() const { return open_; }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  bool open_;
};

}  // namespace bench
