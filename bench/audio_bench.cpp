// The audio thread's cost: 10 ms of output (480 frames at 48 kHz) mixed from
// 16 voices, against the bare loop that only adds the same 16 clips into the
// buffer, and the one-off cost of generating every game sound at start-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "game/art/game_sounds.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/all.h"

namespace {

constexpr int kFrames = 480;
constexpr int kVoices = 16;

void BM_MixerRender10ms16Voices(benchmark::State& state) {
  engine::ResetRun();
  engine::SceneManager::Register(0, "Bench", [] {});
  engine::Engine::Start(0);
  engine::Mixer::Get().SetSampleRate(48000);
  auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  source->SetClip(MusicLoop(1));
  source->SetLoop(true);
  source->Play();
  for (int i = 1; i < kVoices; ++i) source->PlayOneShot(MusicLoop(i % kMusicThemes), 0.5f);
  source->SetPitch(1.3f);  // every voice resamples
  std::vector<float> out(2 * kFrames);
  for (auto _ : state) {
    engine::Mixer::Get().Render(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames * kVoices);
  engine::ResetRun();
}
BENCHMARK(BM_MixerRender10ms16Voices);

// The floor: the same samples added without resampling, gains or limiting.
void BM_BareSum10ms16Voices(benchmark::State& state) {
  auto clip = MusicLoop(1);
  const auto& data = clip->data();
  std::vector<float> out(2 * kFrames);
  size_t at = 0;
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    const float* in = data.data() + at;
    for (int v = 0; v < kVoices; ++v)
      for (int i = 0; i < kFrames; ++i) {
        out[2 * i] += in[i];
        out[2 * i + 1] += in[i];
      }
    at += kFrames;
    if (at + kFrames > data.size()) at = 0;
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames * kVoices);
}
BENCHMARK(BM_BareSum10ms16Voices);

void BM_GenerateEveryGameSound(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view name : kGameSoundNames) benchmark::DoNotOptimize(SynthesizeGameSound(name));
    benchmark::DoNotOptimize(SynthesizeEngineLoop());
    for (int theme = 0; theme < kMusicThemes; ++theme) benchmark::DoNotOptimize(SynthesizeMusicLoop(theme));
  }
}
BENCHMARK(BM_GenerateEveryGameSound)->Unit(benchmark::kMillisecond);

}  // namespace
