#pragma once
// A fresh folder per benchmark, removed with everything in it afterwards, and
// the game's preference store opened in one: the benchmarks that touch SQLite
// time a store of their own, never the player's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/prefs/prefs.h"

namespace bench {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crate-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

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
