// From process start to the first menu frame, headless: the real binary asked
// for one frame, timed from the outside (SDL, the store, the pictures and the
// menu's construction all count).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path Binary() {
  std::error_code ec;
  // bench/bench_startup sits in <build>/bench; the game in <build>.
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "crate-hauler";
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
  const auto game = Binary();
  if (!std::filesystem::exists(game)) {
    state.SkipWithError("crate-hauler is not built next to the benchmarks");
    return;
  }
  char dirTemplate[] = "/tmp/crate-start-XXXXXX";
  const std::string dir = mkdtemp(dirTemplate) ? dirTemplate : "/tmp";
  std::vector<std::string> args{game.string(), "--headless", "--frames", "1", "--data-dir", dir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start crate-hauler");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
