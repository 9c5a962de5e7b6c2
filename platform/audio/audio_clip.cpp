#include "platform/audio/audio_clip.h"

#include <cmath>

#include "platform/core/log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, std::vector<float> samples) {
  if (frequency < kMinFrequency || frequency > kMaxFrequency) {
    Debug::LogWarning("AudioClip '" + name + "': sample rate " + std::to_string(frequency) + " is out of range");
    frequency = frequency < kMinFrequency ? kMinFrequency : kMaxFrequency;
  }
  for (float& s : samples) {
    if (!std::isfinite(s)) s = 0.0f;
    s = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->frequency_ = frequency;
  clip->data_ = std::move(samples);
  return clip;
}

}  // namespace engine
