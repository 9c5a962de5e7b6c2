// The engine's own cost per component per frame: 1,000 components whose
// lifecycle methods do nothing, with and without a per-frame Update.
#include <benchmark/benchmark.h>

#include "platform/core/all.h"

namespace {

struct Idle : engine::Component {};
struct Ticking : engine::Component {
  int ticks = 0;
  void Update() override { benchmark::DoNotOptimize(++ticks); }
  void FixedUpdate() override { benchmark::DoNotOptimize(++ticks); }
};

template <class T>
void FrameWith1000(benchmark::State& state) {
  engine::ResetRun();
  engine::SceneManager::Register(0, "Bench", [] {
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("c")->AddComponent<T>();
  });
  engine::Engine::Start(0);
  for (auto _ : state) engine::Engine::Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * 1000);
  engine::ResetRun();
}

void BM_FrameIdleComponents(benchmark::State& s) { FrameWith1000<Idle>(s); }
void BM_FrameUpdatingComponents(benchmark::State& s) { FrameWith1000<Ticking>(s); }
BENCHMARK(BM_FrameIdleComponents);
BENCHMARK(BM_FrameUpdatingComponents);

}  // namespace
