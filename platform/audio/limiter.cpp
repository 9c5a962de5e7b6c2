/*
 * Scales both channels of a frame by one shared gain, which keeps the stereo balance while loud
 * passages are turned down. The gain carries over from one call to the next, so successive blocks
 * behave as one stream.
 */
#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float Sanitize(float s) { return std::isfinite(s) ? s : 0.0f; }
}  // namespace

Limiter::Limiter(float ceiling, float releaseSeconds) : ceiling_(ceiling), releaseSeconds_(releaseSeconds) {
  SetSampleRate(48000);
}

void Limiter::SetSampleRate(int rate) {
  // The share of the remaining gap closed per frame: 0.15 s at 48000 Hz gives about 1/7200, which
  // recovers some 63 % in 0.15 s.
  releaseCoefficient_ = 1.0f - std::exp(-1.0f / (releaseSeconds_ * static_cast<float>(std::max(rate, 1))));
}

void Limiter::Process(float* interleaved, int frames) {
  for (int i = 0; i < frames; ++i) {
    float& left = interleaved[2 * i];
    float& right = interleaved[2 * i + 1];
    left = Sanitize(left);
    right = Sanitize(right);
    const float peak = std::max(std::abs(left), std::abs(right));
    const float wanted = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    // Down at once (the peak must not pass), back up slowly (no pumping).
    if (wanted < gain_) {
      gain_ = wanted;
    } else {
      gain_ += (wanted - gain_) * releaseCoefficient_;
    }
    left = std::clamp(left * gain_, -1.0f, 1.0f);
    right = std::clamp(right * gain_, -1.0f, 1.0f);
  }
}

}  // namespace engine
