#pragma once
// A sound: mono float PCM at its own sample rate. Clips are immutable once made
// and shared, so the audio thread can read their samples while the game keeps
// handing the same clip to other sources.
//
// A clip may also be made lazily: it knows its name at once and makes its
// samples the first time anything asks for them (its rate, length or data),
// exactly once even when two threads ask together. The mixer asks on the
// thread that starts a voice, before the voice exists, so the audio thread
// only ever sees a finished clip.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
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
  // A clip named `name` whose rate and samples are those of the clip `make`
  // returns when they are first needed. A null clip from `make` leaves it
  // empty (no samples: it never plays), with a warning.
  using Maker = std::function<std::shared_ptr<AudioClip>()>;
  static std::shared_ptr<AudioClip> CreateLazy(std::string name, Maker make);
  // Whether every sample is finite and within [-1, 1], as a clip's own are.
  static bool InRange(std::span<const float> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return Made().frequency_; }
  // Number of sample frames (one float each: the clip is mono).
  size_t samples() const { return Made().data_.size(); }
  float length() const {
    const AudioClip& c = Made();
    return static_cast<float>(static_cast<double>(c.data_.size()) / c.frequency_);
  }
  const std::vector<float>& data() const { return Made().data_; }
  // Whether the samples exist yet (a lazy clip not asked for has none).
  bool made() const;

 private:
  AudioClip() = default;
  const AudioClip& Made() const {
    if (lazy_) std::call_once(once_, [this] { Make(); });
    return *this;
  }
  void Make() const;

  std::string name_;
  bool lazy_ = false;  // set before the clip is shared, never after
  // A lazy clip's are written once, inside call_once, which every reader
  // passes through first.
  mutable int frequency_ = 44100;
  mutable std::vector<float> data_;
  mutable std::once_flag once_;
  mutable Maker make_;  // only touched inside call_once
  mutable std::atomic<bool> made_{false};
};

}  // namespace engine
