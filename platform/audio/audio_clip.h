#pragma once
// A sound: mono float PCM at its own sample rate. Clips are immutable once made
// and shared, so the audio thread can read their samples while the game keeps
// handing the same clip to other sources.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kMinFrequency = 1000;
  static constexpr int kMaxFrequency = 192000;

  // `frequency` outside [kMinFrequency, kMaxFrequency] is clamped with a
  // warning; non-finite samples become 0 and the rest is clamped to [-1, 1].
  static std::shared_ptr<AudioClip> Create(std::string name, int frequency, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  // Number of sample frames (one float each: the clip is mono).
  size_t samples() const { return data_.size(); }
  float length() const { return static_cast<float>(static_cast<double>(data_.size()) / frequency_); }
  const std::vector<float>& data() const { return data_; }

 private:
  AudioClip() = default;
  std::string name_;
  int frequency_ = 44100;
  std::vector<float> data_;
};

}  // namespace engine
