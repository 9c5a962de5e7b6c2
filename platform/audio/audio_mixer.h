#pragma once
// A mixer asset made in code by a scene builder: a Master group, child groups,
// and float parameters exposed by name, each bound to a group's volume in
// decibels (-80 dB is silence). Sources route to a group through
// AudioSource::SetOutputAudioMixerGroup. Main thread only.
//
//   auto mixer = AudioMixer::Create("Main");
//   auto music = mixer->AddGroup("Music");
//   mixer->ExposeParameter("MusicVolume", music);
//   mixer->SetFloat("MusicVolume", -6.0f);
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_mixer_group.h"

namespace engine {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static std::shared_ptr<AudioMixer> Create(std::string name = "Mixer");
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  std::shared_ptr<AudioMixerGroup> master();
  // A new group under `parent` (Master when null). A parent from another mixer
  // logs a warning and gives null.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent = nullptr,
                                            float volumeDb = 0.0f);
  // The first group of that name, in order of creation; null when none.
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);
  std::vector<std::shared_ptr<AudioMixerGroup>> groups();

  // Binds `name` to the volume of `group` (a group of this mixer). False, with
  // a warning, for an empty or taken name or a foreign group.
  bool ExposeParameter(std::string name, const std::shared_ptr<AudioMixerGroup>& group);
  // Exposed parameters, in decibels. False for a name that is not exposed (and
  // for a NaN value); values are clamped to [-80, +20].
  bool SetFloat(std::string_view name, float dB);
  bool GetFloat(std::string_view name, float& dB) const;
  // Hands the group back to its own volume.
  bool ClearFloat(std::string_view name);

 private:
  friend class AudioMixerGroup;
  struct Parameter {
    std::string name;
    AudioMixerGroup* group;
  };
  explicit AudioMixer(std::string name);
  std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup* g);
  bool Owns(const AudioMixerGroup* g) const;
  const Parameter* FindParameter(std::string_view name) const;
  void PushGains() const;  // every group's chain gain to its bus

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // parents before children
  std::vector<Parameter> parameters_;
};

}  // namespace engine
