#pragma once
// Clips and measurements for the audio tests: the mixer is rendered on demand,
// so a test can hear what a source really does.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

namespace audiotest {

inline std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds, int rate = 48000,
                                               float hz = 440.0f, float amplitude = 0.5f) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
  return engine::AudioClip::Create(name, rate, std::move(s));
}

// Interleaved stereo of the next `seconds` of output.
inline std::vector<float> Render(double seconds) {
  const int frames = static_cast<int>(std::lround(seconds * engine::Mixer::Get().sampleRate()));
  std::vector<float> out(2 * static_cast<size_t>(frames));
  // Blocks of a device's usual size, so block-boundary behaviour is exercised.
  constexpr int kBlock = 512;
  for (int at = 0; at < frames; at += kBlock)
    engine::Mixer::Get().Render(out.data() + 2 * at, std::min(kBlock, frames - at));
  return out;
}

inline double Rms(const std::vector<float>& s, size_t from = 0) {
  if (from >= s.size()) return 0.0;
  double sum = 0;
  for (size_t i = from; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(s.size() - from));
}

inline double Rms(const std::vector<float>& s, size_t from, size_t to) {
  return Rms(std::vector<float>(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to)));
}

// Upward zero crossings of the left channel: the tone's frequency times the seconds.
inline int Crossings(const std::vector<float>& s) {
  int n = 0;
  for (size_t i = 2; i < s.size(); i += 2)
    if (s[i - 2] < 0.0f && s[i] >= 0.0f) ++n;
  return n;
}

constexpr double kSilent = 1e-6;

}  // namespace audiotest
