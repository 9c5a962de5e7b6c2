#pragma once
// The framework's named-sound player: effects and music tracks by name, routed
// through a music group and an effects group of a mixer whose volumes are set
// in decibels from linear slider values. Volumes and mutes live in the store
// under keys made from the two name fields. The first manager of a run stays
// for the whole run; later copies remove themselves.
#include <memory>
#include <string>
#include <string_view>

#include "framework/audio/sound.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/core/all.h"
#include "platform/ui/slider.h"

namespace CorvaneGames::AudioManager {

class AudioManager : public engine::Component {
 public:
  // The slider range: 0.0001 is -80 dB, the mixer's silence; 1 is 0 dB.
  static constexpr float kMinVolume = 0.0001f;
  static constexpr float kMaxVolume = 1.0f;

  std::shared_ptr<engine::AudioMixerGroup> mixerSfx;
  std::string nameMixerSfx = "Sfx Volume";
  std::shared_ptr<engine::AudioMixerGroup> mixerMusic;
  std::string nameMixerMusic = "Music Volume";
  Sound sounds;

  static inline engine::Ref<AudioManager> instance;

  void PlaySfx(std::string_view name);
  void PlayMusic(std::string_view name);
  void StopMusic(std::string_view name);
  void StopAllMusic();
  void SetMuteMusic(bool value);
  void SetMuteSfx(bool value);
  void SetVolumeMusic(float value);
  void SetVolumeSfx(float value);
  void GetDataSlider(engine::Slider& slider) const;

  bool LoadMuteMusic() const;
  bool LoadMuteSfx() const;
  float LoadVolumeMusic() const;
  float LoadVolumeSfx() const;

  // The stored keys of the two mutes: both begin with the music name.
  std::string muteMusicKey() const { return nameMixerMusic + "music"; }
  std::string muteSfxKey() const { return nameMixerMusic + "sfx"; }

  // Linear volume to the mixer's decibels. A value outside the slider's range
  // (a hand-edited or damaged store) is brought into it first, so the mixer
  // never sees NaN or -inf.
  static float ClampVolume(float linear);
  static float ToDecibels(float linear);

 protected:
  void Awake() override;
  void Start() override;

 private:
  Music* FindMusic(std::string_view name);
  static void NotFound(std::string_view name);
  static void SetVolume(const std::shared_ptr<engine::AudioMixerGroup>& group, const std::string& name, float value);
};

}  // namespace CorvaneGames::AudioManager
