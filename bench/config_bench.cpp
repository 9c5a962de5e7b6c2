// Reading and storing one whole configuration document, as the loader does at
// every start, into the real SQLite store. Compare ReadAndStoreDocument (the
// document's 42 values in one transaction) with ReadAndStoreOneCommitEach (the
// same writes, each its own commit); both should sit far below one frame
// (16 ms). ReadDocument is the JSON reading alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "bench/temp_store.h"
#include "framework/ads/config/server_units.h"
#include "framework/ads/config/units.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_store.h"

namespace {

std::string Document() {
  std::ifstream in(std::filesystem::path(CRATE_ASSET_DIR) / "ads-config.example.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Records what the store step writes, so the one-commit-each case replays the
// very same writes without the batch around them.
using Write = std::pair<std::string, std::variant<int, float, std::string>>;
class RecordingStore final : public engine::PrefsStore {
 public:
  explicit RecordingStore(std::vector<Write>* out) : out_(out) {}
  int GetInt(std::string_view, int def) override { return def; }
  float GetFloat(std::string_view, float def) override { return def; }
  std::string GetString(std::string_view, std::string_view def) override { return std::string(def); }
  void SetInt(std::string_view k, int v) override { out_->emplace_back(std::string(k), v); }
  void SetFloat(std::string_view k, float v) override { out_->emplace_back(std::string(k), v); }
  void SetString(std::string_view k, std::string_view v) override {
    out_->emplace_back(std::string(k), std::string(v));
  }
  bool HasKey(std::string_view) override { return false; }
  void DeleteKey(std::string_view) override {}
  void DeleteAll() override {}

 private:
  std::vector<Write>* out_;
};

void ReadDocument(benchmark::State& state) {
  const std::string body = Document();
  for (auto _ : state) {
    Units u;
    benchmark::DoNotOptimize(ReadUnits(body, u));
  }
}
BENCHMARK(ReadDocument)->Unit(benchmark::kMicrosecond);

void ReadAndStoreDocument(benchmark::State& state) {
  const std::string body = Document();
  const bench::TempStore store(state);
  if (!store) return;
  const ServerUnits units;
  for (auto _ : state) {
    Units u;
    ReadUnits(body, u);
    StoreUnits(u, units);
  }
}
BENCHMARK(ReadAndStoreDocument)->Unit(benchmark::kMicrosecond);

void ReadAndStoreOneCommitEach(benchmark::State& state) {
  const std::string body = Document();
  std::vector<Write> writes;
  {
    Units u;
    ReadUnits(body, u);
    engine::Prefs::Install(std::make_unique<RecordingStore>(&writes), nullptr);
    StoreUnits(u);
  }
  const bench::TempStore store(state);
  if (!store) return;
  state.counters["writes"] = static_cast<double>(writes.size());
  for (auto _ : state) {
    Units u;
    ReadUnits(body, u);
    for (const auto& [key, value] : writes) {
      if (const int* i = std::get_if<int>(&value)) {
        engine::Prefs::SetInt(key, *i);
      } else if (const float* f = std::get_if<float>(&value)) {
        engine::Prefs::SetFloat(key, *f);
      } else {
        engine::Prefs::SetString(key, std::get<std::string>(value));
      }
    }
  }
}
BENCHMARK(ReadAndStoreOneCommitEach)->Unit(benchmark::kMicrosecond);

}  // namespace
