#pragma once
// Times the game's way and the bare library's way of the same work in
// alternation inside one benchmark, so that both see the same machine load,
// and reports each per iteration and their ratio (game over bare).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <string>

namespace bench {

// Wall time on the steady clock (for work in other processes), the CPU time
// of this thread (work done here, robust on a busy machine), or of the whole
// process (every thread, which is what a window costs with a threaded GL
// driver).
enum class Measure { Wall, ThreadCpu, ProcessCpu };

inline double Seconds(Measure m) {
  if (m != Measure::Wall) {
    timespec ts{};
    clock_gettime(m == Measure::ProcessCpu ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class Game, class Bare>
void SideBySide(benchmark::State& state, Game&& game, Bare&& bare, Measure m = Measure::ThreadCpu, double unit = 1e6,
                const char* unitName = "us") {
  double gameTime = 0, bareTime = 0;
  for (auto _ : state) {
    const double t0 = Seconds(m);
    game();
    const double t1 = Seconds(m);
    bare();
    const double t2 = Seconds(m);
    gameTime += t1 - t0;
    bareTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  if (n <= 0) return;
  state.counters[std::string("game_") + unitName] = gameTime / n * unit;
  state.counters[std::string("bare_") + unitName] = bareTime / n * unit;
  state.counters["ratio"] = bareTime > 0 ? gameTime / bareTime : 0;
}

}  // namespace bench
