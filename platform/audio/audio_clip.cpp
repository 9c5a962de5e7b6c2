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

std::shared_ptr<AudioClip> AudioClip::CreateLazy(std::string name, Maker make) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->lazy_ = static_cast<bool>(make);
  clip->make_ = std::move(make);
  return clip;
}

bool AudioClip::made() const { return !lazy_ || made_.load(std::memory_order_acquire); }

void AudioClip::Make() const {
  Maker make = std::move(make_);
  make_ = nullptr;
  // The maker's clip went through Create, so its rate and samples are already
  // in range; they are taken over, not copied.
  if (std::shared_ptr<AudioClip> made = make ? make() : nullptr) {
    const AudioClip& m = made->Made();
    frequency_ = m.frequency_;
    if (made.use_count() == 1)
      data_ = std::move(m.data_);
    else
      data_ = m.data_;
  } else {
    Debug::LogWarning("AudioClip '" + name_ + "': its sound could not be made; it stays silent");
  }
  made_.store(true, std::memory_order_release);
}

}  // namespace engine
