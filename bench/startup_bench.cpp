// From process start to the first menu frame, headless: the real binary asked
// for one frame, timed from the outside (SDL, the store, the pictures and the
// menu's construction all count), side by side with bench/bare/bare_start, the
// plainest start of SDL2 + SDL2_ttf + SQLite with one frame (StartRatio: the
// game over bare; the goal is at most 1.5). The game's picture cache is warm
// after the first run, as it is for a player after the first start.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/side_by_side.h"
#include "bench/temp_store.h"
#include "platform/render/backend/font_locator.h"

extern char** environ;

namespace {

std::filesystem::path BenchDir() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// bench/bench_startup sits in <build>/bench; the game in <build>.
std::filesystem::path Game() { return BenchDir().parent_path() / "crate-hauler"; }

// The environment with XDG_CACHE_HOME set to `cache` (when given): the game's
// picture cache then belongs to this benchmark alone, and another build of the
// game sharing the user's cache dir cannot make it paint everything again
// halfway through the run.
std::vector<std::string> Environment(const std::string& cache) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (cache.empty() || std::string_view(*e).rfind("XDG_CACHE_HOME=", 0) != 0) env.emplace_back(*e);
  if (!cache.empty()) env.push_back("XDG_CACHE_HOME=" + cache);
  return env;
}

bool Run(std::vector<std::string> args, std::vector<std::string> env) {
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const std::vector<std::string>& GameArgs(const std::string& dir) {
  static std::vector<std::string> args;
  args = {Game().string(), "--headless", "--frames", "1", "--data-dir", dir};
  return args;
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
  if (!std::filesystem::exists(Game())) return state.SkipWithError("crate-hauler is not built next to the benchmarks");
  bench::TempDir dir;
  const auto env = Environment((dir.path() / "cache").string());
  for (auto _ : state)
    if (!Run(GameArgs(dir.path().string()), env)) return state.SkipWithError("crate-hauler failed");
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void StartRatio(benchmark::State& state) {
  const auto bare = BenchDir() / "bare_start";
  const auto fonts = engine::LocateDejaVuSans();
  if (!std::filesystem::exists(Game()) || !std::filesystem::exists(bare))
    return state.SkipWithError("crate-hauler or bare_start is not built");
  if (!fonts) return state.SkipWithError("no DejaVu Sans");
  bench::TempDir gameDir, bareDir;
  const std::vector<std::string> game = GameArgs(gameDir.path().string());
  const std::vector<std::string> plain{bare.string(), fonts->regular, bareDir.path().string()};
  const auto gameEnv = Environment((gameDir.path() / "cache").string()), plainEnv = Environment("");
  Run(game, gameEnv);  // the first start of a fresh install fills the caches
  bool ok = true;
  bench::SideBySide(
      state, [&] { ok = Run(game, gameEnv) && ok; }, [&] { ok = Run(plain, plainEnv) && ok; }, bench::Measure::Wall,
      1e3, "ms");
  if (!ok) state.SkipWithError("a start failed");
}
BENCHMARK(StartRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

}  // namespace
