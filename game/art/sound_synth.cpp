/*
 * Synthesises sounds in a buffer of fixed length. Add mixes notes into it, and AddBell builds a
 * bell from several of them; the filters, Mix, Normalize and FadeOut then change the same samples
 * in place, so the order of calls shapes the result. ToClip hands the buffer over as it stands.
 * Noise notes draw on one shared random state, so adding them in another order changes them.
 */
#include "game/art/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kTableSize = 1024;

// A table turns every sine into a lookup: the whole sound set is built at
// start-up, so the oscillators must be cheap.
const std::array<float, kTableSize + 1>& SineTable() {
  // Built on first use. The extra last entry lets Sine read t[i + 1] even at i = 1023.
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / kTableSize);
    return t;
  }();
  return table;
}

float Sine(float phase) {
  const float x = phase * kTableSize;
  const int i = std::clamp(static_cast<int>(x), 0, kTableSize - 1);
  const auto& t = SineTable();
  return t[i] + (t[i + 1] - t[i]) * (x - static_cast<float>(i));
}

// Softens the jump of a square or saw edge so high notes do not alias into hiss.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace

SoundSynth::SoundSynth(float seconds, bool wrap, uint32_t seed)
    : samples_(static_cast<size_t>(std::lround(std::max(seconds, 0.0f) * kRate)), 0.0f),
      wrap_(wrap),
      state_(seed | 1u) {}

float SoundSynth::MidiToHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

float SoundSynth::Noise() {
  // xorshift32: fast, and the same sequence on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits divided by 2^23 cover 0 to just under 2, so the result lies from -1 to just
  // under 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float SoundSynth::Oscillate(Wave wave, float phase, float step) {
  switch (wave) {
    case Wave::Sine:
      return Sine(phase);
    case Wave::Triangle:
      return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case Wave::Square: {
      // A square jumps up at phase 0 and down at 0.5; `second` shifts the phase so that the
      // downward jump can be corrected too.
      float second = phase + 0.5f;
      if (second >= 1.0f) second -= 1.0f;
      return (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, step) - PolyBlep(second, step);
    }
    case Wave::Saw:
      return 2.0f * phase - 1.0f - PolyBlep(phase, step);
    case Wave::Noise:
      return Noise();
  }
  return 0.0f;
}

void SoundSynth::Add(const Note& note) {
  const size_t size = samples_.size();
  if (size == 0 || !(note.length > 0.0f) || !(note.hz > 0.0f)) return;
  const Envelope& e = note.envelope;
  const auto seconds = [](float s) { return static_cast<long>(std::max(s, 0.0f) * kRate); };
  const long startAt = seconds(note.start);
  // At least one sample for each stage, which keeps the divisions by `attack`, `release` and
  // `total` valid.
  const long attack = std::max(seconds(e.attack), 1L);
  const long held = std::max(seconds(note.length), 1L);
  const long release = std::max(seconds(e.release), 1L);
  const long total = held + release;
  // Multiplying by this once per sample leaves about 37% of the excess over sustain after `decay`
  // seconds.
  const float decayFactor = std::exp(-1.0f / (std::max(e.decay, 1e-4f) * kRate));
  // An equal ratio per sample, spread over the release as well, so the pitch reaches hzEnd as the
  // note dies away.
  const float glide = note.hzEnd > 0.0f ? std::pow(note.hzEnd / note.hz, 1.0f / static_cast<float>(total)) : 1.0f;

  float step = note.hz / kRate;
  float phase = 0.0f;
  float fall = 1.0f;  // the part of the level above sustain still left
  float level = 0.0f;
  float offLevel = 0.0f;
  for (long i = 0; i < total; ++i) {
    if (i < held) {
      if (i < attack) {
        level = static_cast<float>(i) / static_cast<float>(attack);
      } else {
        level = e.sustain + (1.0f - e.sustain) * fall;
        fall *= decayFactor;
      }
      // Remembered so that a note released during its attack fades from the level it had reached,
      // without a click.
      offLevel = level;
    } else {
      level = offLevel * (1.0f - static_cast<float>(i - held) / static_cast<float>(release));
    }
    long at = startAt + i;
    if (at >= static_cast<long>(size)) {
      // In a loop the tail carries on from the beginning of the buffer; otherwise it is cut off.
      if (!wrap_) break;
      at %= static_cast<long>(size);
    }
    samples_[static_cast<size_t>(at)] += note.amplitude * level * Oscillate(note.wave, phase, step);
    phase += step;
    if (phase >= 1.0f) phase -= std::floor(phase);
    step = std::min(step * glide, 0.5f);
  }
}

void SoundSynth::AddBell(float start, float hz, float amplitude, float decay) {
  struct Partial {
    float ratio, gain, life;
  };
  static constexpr Partial kPartials[] = {
      {1.0f, 1.0f, 1.0f}, {2.0f, 0.35f, 0.6f}, {2.76f, 0.25f, 0.45f}, {5.4f, 0.12f, 0.25f}};
  for (const Partial& p : kPartials) {
    // Partials at or above half the sample rate cannot be represented and would fold back as wrong
    // pitches.
    if (hz * p.ratio >= kRate / 2.0f) continue;
    Note n;
    n.start = start;
    n.hz = hz * p.ratio;
    n.amplitude = amplitude * p.gain;
    // Four decay times: the partial has fallen to about 2% when its release begins.
    n.length = decay * p.life * 4.0f;
    n.envelope = {0.001f, decay * p.life, 0.0f, decay * p.life};
    Add(n);
  }
}

void SoundSynth::LowPass(float hz) {
  if (samples_.empty()) return;
  const float a = 1.0f - std::exp(-kTwoPi * hz / kRate);
  float y = 0.0f;
  // Around a loop twice: the first lap only settles the filter, so the second
  // starts from the state the end leaves and the seam matches.
  if (wrap_)
    for (float x : samples_) y += a * (x - y);
  for (float& x : samples_) {
    y += a * (x - y);
    x = y;
  }
}

void SoundSynth::HighPass(float hz) {
  // What the low pass removes is the high part, so the untouched copy must be taken first.
  std::vector<float> dry = samples_;
  LowPass(hz);
  for (size_t i = 0; i < samples_.size(); ++i) samples_[i] = dry[i] - samples_[i];
}

void SoundSynth::Mix(const SoundSynth& other, float gain) {
  const size_t n = std::min(samples_.size(), other.samples_.size());
  for (size_t i = 0; i < n; ++i) samples_[i] += gain * other.samples_[i];
}

void SoundSynth::Normalize(float peak) {
  float loudest = 0.0f;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  // Silence has no peak to scale by and is left as it is.
  if (loudest <= 0.0f) return;
  const float k = peak / loudest;
  for (float& s : samples_) s *= k;
}

void SoundSynth::FadeOut(float seconds) {
  const size_t n = std::min(samples_.size(), static_cast<size_t>(std::max(seconds, 0.0f) * kRate));
  const size_t from = samples_.size() - n;
  // Counting from i + 1 brings the last sample to exactly 0: four samples are scaled by 0.75, 0.5,
  // 0.25 and 0.
  for (size_t i = 0; i < n; ++i) samples_[from + i] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(n);
}

std::shared_ptr<engine::AudioClip> SoundSynth::ToClip(std::string name) const {
  return engine::AudioClip::Create(std::move(name), kRate, samples_);
}
