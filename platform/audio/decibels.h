#pragma once
// Volume conversions of the mixer: groups and exposed parameters speak decibels,
// the voices multiply by linear gains.
#include <cmath>

namespace engine {

// -80 dB is the bottom of every volume slider, so it (and anything lower) is
// true silence rather than a barely audible 0.0001.
inline constexpr float kSilenceDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

inline float DecibelsToLinear(float dB) {
  if (!(dB > kSilenceDecibels)) return 0.0f;  // NaN lands here too
  return std::pow(10.0f, (dB < kMaxDecibels ? dB : kMaxDecibels) / 20.0f);
}

inline float LinearToDecibels(float linear) {
  if (!(linear > 0.0001f)) return kSilenceDecibels;
  return 20.0f * std::log10(linear);
}

}  // namespace engine
