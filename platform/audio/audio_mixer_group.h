#pragma once
// A group (bus) of an AudioMixer: a volume in decibels that every source routed
// to it passes through, on top of the volumes of its parent groups up to Master.
// Handles are shared_ptrs that keep the whole mixer alive.
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& name() const { return name_; }
  // The mixer this group belongs to (alive as long as this group is).
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }

  // The volume in force: an exposed parameter's value when one is set, else
  // the group's own volume. Decibels, -80 (silence) to +20.
  float volume() const;
  // The group's own volume, what ClearFloat returns the group to.
  float baseVolume() const { return baseVolume_; }
  void SetVolume(float dB);

  // The mixer's bus slot carrying this group's gain; -1 when none was free.
  int bus() const { return bus_; }

 private:
  friend class AudioMixer;
  AudioMixerGroup(AudioMixer* mixer, AudioMixerGroup* parent, std::string name, float dB);

  AudioMixer* mixer_;
  AudioMixerGroup* parent_;
  std::string name_;
  float baseVolume_;
  bool overridden_ = false;
  float overrideVolume_ = 0;
  int bus_ = -1;
  float chainGain_ = 1.0f;  // linear, this group's volume times its parents'
};

}  // namespace engine
