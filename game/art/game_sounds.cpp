#include "game/art/game_sounds.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "game/art/art_disk_cache.h"
#include "game/art/sound_synth.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;
using Wave = SoundSynth::Wave;
using Env = SoundSynth::Envelope;

constexpr float kTwoPi = 6.28318530718f;

SoundSynth::Note Tone(Wave wave, float start, float length, float hz, float amplitude, Env env, float hzEnd = 0) {
  return {wave, start, length, hz, hzEnd, amplitude, env};
}
float Hz(float midi) { return SoundSynth::MidiToHz(midi); }
// A noise value mapped to [0, 1), for scattering events in time and pitch.
float Chance(SoundSynth& s) { return 0.5f + 0.5f * s.Noise(); }

Clip Finish(SoundSynth& s, const char* name, float peak) {
  s.Normalize(peak);
  s.FadeOut(0.01f);
  return s.ToClip(name);
}

Clip Klik() {
  SoundSynth s(0.05f);
  s.Add(Tone(Wave::Sine, 0, 0.004f, 2400, 0.7f, {0.0005f, 0.006f, 0, 0.02f}, 1200));
  SoundSynth tick(0.05f, false, 7);
  tick.Add(Tone(Wave::Noise, 0, 0.002f, 1, 0.5f, {0.0002f, 0.002f, 0, 0.004f}));
  tick.HighPass(2000);
  s.Mix(tick);
  return Finish(s, "Klik", 0.6f);
}

// The drawer's clack, then a quick rising chime that ends on a bright ring.
Clip Buy() {
  SoundSynth s(1.4f);
  SoundSynth drawer(1.4f, false, 11);
  drawer.Add(Tone(Wave::Noise, 0, 0.03f, 1, 0.6f, {0.001f, 0.02f, 0, 0.02f}));
  drawer.LowPass(2500);
  s.Mix(drawer);
  const float rising[] = {84, 88, 91};
  for (int i = 0; i < 3; ++i) s.AddBell(0.04f + 0.07f * static_cast<float>(i), Hz(rising[i]), 0.5f, 0.12f);
  s.AddBell(0.25f, Hz(96), 0.8f, 0.25f);
  return Finish(s, "Buy", 0.8f);
}

// Two low, rough buzzes: no.
Clip Beep() {
  SoundSynth s(0.34f);
  const Env flat{0.004f, 1.0f, 1.0f, 0.015f};
  for (float start : {0.0f, 0.16f}) {
    s.Add(Tone(Wave::Square, start, 0.12f, 155, 0.5f, flat));
    s.Add(Tone(Wave::Saw, start, 0.12f, 161, 0.4f, flat));
  }
  s.LowPass(1800);
  return Finish(s, "Beep", 0.7f);
}

Clip Star() {
  SoundSynth s(1.3f);
  s.AddBell(0, Hz(91), 0.8f, 0.22f);
  s.AddBell(0.015f, Hz(103), 0.25f, 0.12f);
  s.Add(Tone(Wave::Triangle, 0, 0.05f, Hz(98), 0.15f, {0.001f, 0.05f, 0, 0.05f}));
  return Finish(s, "Star", 0.8f);
}

Clip Coin() {
  SoundSynth s(0.32f);
  s.Add(Tone(Wave::Square, 0, 0.06f, Hz(83), 0.35f, {0.001f, 1.0f, 1.0f, 0.004f}));
  s.Add(Tone(Wave::Square, 0.065f, 0.1f, Hz(88), 0.35f, {0.001f, 0.09f, 0.3f, 0.12f}));
  s.LowPass(5000);
  return Finish(s, "Coin", 0.6f);
}

// A fast major arpeggio of chimes with a scatter of tiny high glints.
Clip Gems() {
  SoundSynth s(1.0f, false, 5);
  const float arpeggio[] = {84, 88, 91, 96, 100};
  for (int i = 0; i < 5; ++i) s.AddBell(0.055f * static_cast<float>(i), Hz(arpeggio[i]), 0.45f, 0.15f);
  for (int i = 0; i < 10; ++i) {
    const float at = 0.05f + 0.5f * Chance(s);
    const float hz = 3500 + 2500 * Chance(s);
    s.Add(Tone(Wave::Sine, at, 0.01f, hz, 0.12f, {0.001f, 0.02f, 0, 0.03f}));
  }
  return Finish(s, "Gems", 0.75f);
}

// Falling glugs over a rising and fading rush of air.
Clip Fuel() {
  SoundSynth s(0.75f);
  const float glugs[] = {0.0f, 0.13f, 0.25f, 0.36f};
  for (int i = 0; i < 4; ++i) {
    const float k = static_cast<float>(i);
    s.Add(Tone(Wave::Sine, glugs[i], 0.07f, 420 - 35 * k, 0.6f, {0.004f, 0.04f, 0.2f, 0.03f}, 160 - 10 * k));
  }
  SoundSynth whoosh(0.75f, false, 3);
  whoosh.Add(Tone(Wave::Noise, 0.02f, 0.45f, 1, 0.5f, {0.25f, 0.15f, 0.3f, 0.2f}));
  whoosh.HighPass(500);
  whoosh.LowPass(2200);
  s.Mix(whoosh, 0.6f);
  return Finish(s, "Fuel", 0.75f);
}

// A two-tone siren.
Clip Warning() {
  SoundSynth s(1.2f);
  const Env flat{0.004f, 1.0f, 1.0f, 0.008f};
  for (int k = 0; k < 8; ++k) {
    const float start = 0.15f * static_cast<float>(k);
    const float hz = k % 2 ? 660.0f : 880.0f;
    s.Add(Tone(Wave::Square, start, 0.14f, hz, 0.3f, flat));
    s.Add(Tone(Wave::Triangle, start, 0.14f, hz, 0.4f, flat));
  }
  s.LowPass(3500);
  return Finish(s, "Warning", 0.65f);
}

// A dull thump, a run of cracks getting weaker, then settling debris.
Clip Fracture() {
  SoundSynth s(0.7f);
  s.Add(Tone(Wave::Sine, 0, 0.05f, 140, 0.8f, {0.002f, 0.06f, 0, 0.06f}, 45));
  SoundSynth cracks(0.7f, false, 21);
  float at = 0.0f;
  float amplitude = 0.9f;
  for (int i = 0; i < 12; ++i) {
    const float length = 0.004f + 0.01f * Chance(cracks);
    cracks.Add(Tone(Wave::Noise, at, length, 1, amplitude, {0.0005f, 0.012f, 0, 0.01f}));
    at += 0.012f + 0.03f * Chance(cracks);
    amplitude *= 0.85f;
  }
  cracks.HighPass(300);
  cracks.LowPass(5000);
  SoundSynth debris(0.7f, false, 9);
  debris.Add(Tone(Wave::Noise, 0.04f, 0.3f, 1, 0.3f, {0.01f, 0.12f, 0, 0.15f}));
  debris.LowPass(1200);
  s.Mix(cracks);
  s.Mix(debris);
  return Finish(s, "Fracture", 0.85f);
}

using Maker = Clip (*)();
constexpr std::pair<std::string_view, Maker> kMakers[] = {{"Klik", Klik}, {"Buy", Buy},         {"Beep", Beep},
                                                          {"Star", Star}, {"Coin", Coin},       {"Gems", Gems},
                                                          {"Fuel", Fuel}, {"Warning", Warning}, {"Fracture", Fracture}};

// Chords are semitones from the theme's root, the chord's root first; the
// arpeggio picks chord tones by index, 3 being the chord's root an octave up.
struct Theme {
  float bpm;
  int root;
  int chords[4][3];
  int arpeggio[8];
  Wave lead;
  bool drums;
};
constexpr Theme kThemes[kMusicThemes] = {
    {96, 60, {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {-5, -1, 2}}, {0, 1, 2, 1, 3, 2, 1, 2}, Wave::Sine, false},
    {120, 67, {{0, 4, 7}, {-5, -1, 2}, {-3, 0, 4}, {5, 9, 12}}, {0, 1, 2, 3, 2, 1, 2, 1}, Wave::Triangle, true},
    {112, 62, {{0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}, {-5, -1, 2}}, {0, 2, 1, 2, 3, 2, 1, 0}, Wave::Square, true},
    {128, 69, {{0, 4, 7}, {-2, 2, 5}, {5, 9, 12}, {0, 4, 7}}, {0, 1, 2, 3, 0, 2, 1, 3}, Wave::Saw, true},
};

int CheckedTheme(int theme) {
  if (theme >= 0 && theme < kMusicThemes) return theme;
  engine::Debug::LogWarning("MusicLoop: no theme " + std::to_string(theme) + "; playing the menu's");
  return 0;
}

// A sound as the disk cache keeps it: its rate and name length as 32-bit
// values, its name, then its samples as floats.
std::vector<uint8_t> SoundPayload(const engine::AudioClip& clip) {
  const std::string& name = clip.name();
  std::vector<uint8_t> out(8 + name.size() + clip.data().size() * sizeof(float));
  const auto rate = static_cast<uint32_t>(clip.frequency());
  const auto length = static_cast<uint32_t>(name.size());
  std::memcpy(out.data(), &rate, 4);
  std::memcpy(out.data() + 4, &length, 4);
  std::memcpy(out.data() + 8, name.data(), name.size());
  std::memcpy(out.data() + 8 + name.size(), clip.data().data(), clip.data().size() * sizeof(float));
  return out;
}

// The sound stored under `key`, read straight into its samples, when the
// disk cache holds one that checks out and is ours: at our rate, under its
// own name, with every sample in range.
Clip StoredSound(const std::string& key) {
  std::vector<uint8_t> head(8 + key.size());
  std::vector<float> samples;
  if (!ArtDiskCache::LoadSamples("sound", key, head, samples) || samples.empty() || head.size() != 8 + key.size())
    return nullptr;
  uint32_t rate = 0, length = 0;
  std::memcpy(&rate, head.data(), 4);
  std::memcpy(&length, head.data() + 4, 4);
  if (rate != static_cast<uint32_t>(SoundSynth::kRate) || length != key.size() ||
      std::memcmp(head.data() + 8, key.data(), key.size()) != 0 || !engine::AudioClip::InRange(samples))
    return nullptr;
  return engine::AudioClip::Create(key, static_cast<int>(rate), std::move(samples));
}

std::map<std::string, Clip, std::less<>>& Sounds() {
  static std::map<std::string, Clip, std::less<>> sounds;
  return sounds;
}

// Made once per process, and read from the disk cache instead of synthesized
// when it holds the sound. Each is made when first played (or otherwise asked
// for its samples): a start builds every sound player, but plays next to none.
Clip Cached(const std::string& key, std::function<Clip()> make) {
  auto& sounds = Sounds();
  auto it = sounds.find(key);
  if (it != sounds.end()) return it->second;
  auto clip = engine::AudioClip::CreateLazy(key, [key, make = std::move(make)]() -> Clip {
    if (Clip stored = StoredSound(key)) return stored;
    Clip made = make();
    if (made && ArtDiskCache::enabled()) ArtDiskCache::Store("sound", key, SoundPayload(*made));
    return made;
  });
  return sounds.emplace(key, std::move(clip)).first->second;
}

}  // namespace

Clip SynthesizeGameSound(std::string_view name) {
  for (const auto& [known, make] : kMakers)
    if (known == name) return make();
  return nullptr;
}

// Every partial repeats a whole number of times in the loop and the noise is
// filtered around it, so the rumble wraps without a seam at any pitch.
Clip SynthesizeEngineLoop() {
  constexpr int kFirings = 22;  // per half-second loop: 44 Hz at idle
  SoundSynth s(0.5f, true, 17);
  auto& x = s.samples();
  const float n = static_cast<float>(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const float t = static_cast<float>(i) / n;
    const float cycle = kFirings * t + 0.5f;
    const float pulse = std::exp(-6.0f * (cycle - std::floor(cycle)));
    float body = 0.6f * std::sin(kTwoPi * (kFirings / 2.0f) * t);  // uneven cylinders
    for (int k = 1; k <= 6; ++k)
      body += std::sin(kTwoPi * static_cast<float>(k * kFirings) * t + 0.7f * static_cast<float>(k)) /
              std::pow(static_cast<float>(k), 1.1f);
    x[i] = body * (0.6f + 0.4f * pulse) + 0.5f * pulse * s.Noise();
  }
  s.LowPass(700);
  s.Normalize(0.7f);
  return s.ToClip("Engine");
}

// Eight beats: a pad on four chords, a bouncing bass, a sixteenth-note
// arpeggio and, on the stages, a kick and hats. Every note wraps, so the end
// flows into the start.
Clip SynthesizeMusicLoop(int theme) {
  theme = CheckedTheme(theme);
  const Theme& th = kThemes[theme];
  const float beat = 60.0f / th.bpm;
  const float length = 8 * beat;
  const auto seed = static_cast<uint32_t>(100 + theme);
  SoundSynth mix(length, true, seed), lead(length, true, seed), hats(length, true, seed + 50);
  const float root = static_cast<float>(th.root);
  const int bassSteps[4] = {0, 0, 7, 12};
  for (int c = 0; c < 4; ++c) {
    const float t0 = static_cast<float>(c) * 2 * beat;
    const int* chord = th.chords[c];
    for (int i = 0; i < 3; ++i)
      mix.Add(Tone(Wave::Triangle, t0, 2 * beat - 0.05f, Hz(root - 12 + chord[i]), 0.1f, {0.08f, 0.6f, 0.5f, 0.25f}));
    for (int e = 0; e < 4; ++e) {
      const float at = t0 + static_cast<float>(e) * beat / 2;
      const float note = root - 24 + static_cast<float>(chord[0] + bassSteps[e]);
      mix.Add(Tone(Wave::Triangle, at, beat * 0.4f, Hz(note), 0.32f, {0.005f, 0.12f, 0.45f, 0.04f}));
      const float offbeat = at + beat / 4;
      hats.Add(Tone(Wave::Noise, offbeat, 0.015f, 1, th.drums ? 0.3f : 0.12f, {0.001f, 0.01f, 0, 0.02f}));
    }
    for (int k = 0; k < 8; ++k) {
      const int pick = th.arpeggio[k];
      const int semis = pick == 3 ? chord[0] + 12 : chord[pick];
      const float at = t0 + static_cast<float>(k) * beat / 4;
      lead.Add(Tone(th.lead, at, beat * 0.15f, Hz(root + 12 + semis), 0.12f, {0.003f, 0.08f, 0.15f, 0.05f}));
    }
    if (th.drums)
      for (int b = 0; b < 2; ++b)
        mix.Add(Tone(Wave::Sine, t0 + static_cast<float>(b) * beat, 0.09f, 120, 0.5f, {0.001f, 0.05f, 0, 0.05f}, 42));
  }
  lead.LowPass(th.lead == Wave::Sine ? 6000.0f : 2800.0f);
  hats.HighPass(5000);
  mix.Mix(lead);
  mix.Mix(hats);
  mix.Normalize(0.5f);
  return mix.ToClip("Music " + std::to_string(theme));
}

Clip GameSound(std::string_view name) {
  for (const auto& [known, make] : kMakers)
    if (known == name) return Cached(std::string(known), make);
  engine::Debug::LogWarning("GameSound: no sound named '" + std::string(name) + "'");
  return nullptr;
}

void ClearGameSoundCache() { Sounds().clear(); }

Clip EngineLoop() { return Cached("Engine", SynthesizeEngineLoop); }

Clip MusicLoop(int theme) {
  theme = CheckedTheme(theme);
  return Cached("Music " + std::to_string(theme), [theme] { return SynthesizeMusicLoop(theme); });
}
