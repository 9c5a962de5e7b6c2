#include "platform/audio/audio_clip.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, std::vector<float> samples) {
  if (frequency < kMinFrequency || frequency > kMaxFrequency) {
    Debug::LogWarning("AudioClip '" + name + "': sample rate " + std::to_string(frequency) + " is out of range");
    frequency = frequency < kMinFrequency ? kMinFrequency : kMaxFrequency;
  }
  // Made by the game's own synth or read back from its cache, a clip is
  // nearly always in range already, and the check is several times as fast
  // as taming every sample.
  if (!InRange(samples))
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

bool AudioClip::InRange(std::span<const float> samples) {
  // Compared as bits: finite and within [-1, 1] is a magnitude no larger than
  // that of 1.0f. As signed 32-bit values in blocks of a fixed size, the
  // compiler does sixteen at a time.
  constexpr size_t kBlock = 16;
  constexpr int32_t kOne = 0x3f800000;
  int32_t bad[kBlock] = {};
  const float* p = samples.data();
  size_t i = 0;
  for (; i + kBlock <= samples.size(); i += kBlock) {
    int32_t bits[kBlock];
    std::memcpy(bits, p + i, sizeof bits);
    for (size_t k = 0; k < kBlock; ++k) bad[k] |= (bits[k] & 0x7fffffff) > kOne ? -1 : 0;
  }
  int32_t any = 0;
  for (int32_t b : bad) any |= b;
  for (; i < samples.size(); ++i) {
    int32_t bits;
    std::memcpy(&bits, p + i, 4);
    any |= (bits & 0x7fffffff) > kOne ? -1 : 0;
  }
  return any == 0;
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
