/*
 * Plays effects and music by name and keeps volumes and mutes in the store. The first manager to
 * wake builds the audio sources; its Start then puts the stored settings through the same setters
 * the audio panel uses and plays the first track. A name missing from the table is logged as a
 * warning. Volumes stay linear in the store and turn into decibels only on the way to the mixer.
 */
#include "framework/audio/audio_manager.h"

#include <cmath>

#include "platform/audio/audio_mixer.h"
#include "platform/prefs/stored.h"

namespace CorvaneGames::AudioManager {

void AudioManager::Awake() {
  if (AudioManager* first = instance.get(); first && first != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());

  // All effects share this source and its volume and pitch, while each track below gets its own
  // and can be stopped alone.
  auto* sfxSource = gameObject().AddComponent<engine::AudioSource>();
  sfxSource->SetPlayOnAwake(false);
  sfxSource->SetVolume(sounds.sfx.volume);
  sfxSource->SetPitch(sounds.sfx.pich);
  sfxSource->SetOutputAudioMixerGroup(mixerSfx);
  sounds.sfx.source = sfxSource;
  for (Music& track : sounds.music) {
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(track.clip);
    source->SetVolume(track.volume);
    source->SetPitch(track.pich);
    source->SetLoop(track.loop);
    source->SetOutputAudioMixerGroup(mixerMusic);
    track.source = source;
  }
}

void AudioManager::Start() {
  if (instance.get() != this) return;  // a copy on its way out
  // The setters store what they apply, so a saved volume of 3 is written back as 1. Mutes come
  // before the first track, which then starts silent if music is muted.
  SetVolumeMusic(LoadVolumeMusic());
  SetVolumeSfx(LoadVolumeSfx());
  SetMuteMusic(LoadMuteMusic());
  SetMuteSfx(LoadMuteSfx());
  // A table without music simply stays quiet.
  if (!sounds.music.empty()) PlayMusic(sounds.music.front().name);
}

void AudioManager::NotFound(std::string_view name) {
  engine::Debug::LogWarning("Sound : '" + std::string(name) + "' Not Found");
}

// The first match wins. The pointer leads into the vector, so don't keep it while tracks are
// added.
Music* AudioManager::FindMusic(std::string_view name) {
  for (Music& track : sounds.music)
    if (track.name == name) return &track;
  return nullptr;
}

void AudioManager::PlaySfx(std::string_view name) {
  for (const Clip& c : sounds.sfx.clipSfx) {
    if (c.name != name) continue;
    if (auto* s = sounds.sfx.source.get()) s->PlayOneShot(c.clip);
    return;
  }
  NotFound(name);
}

void AudioManager::PlayMusic(std::string_view name) {
  Music* track = FindMusic(name);
  if (!track) return NotFound(name);
  // Other tracks play on; a caller wanting just one stops them first.
  if (auto* s = track->source.get()) s->Play();
}

void AudioManager::StopMusic(std::string_view name) {
  Music* track = FindMusic(name);
  if (!track) return NotFound(name);
  if (auto* s = track->source.get()) s->Stop();
}

void AudioManager::StopAllMusic() {
  for (Music& track : sounds.music)
    if (auto* s = track.source.get()) s->Stop();
}

void AudioManager::SetMuteMusic(bool value) {
  for (Music& track : sounds.music)
    if (auto* s = track.source.get()) s->SetMute(value);
  engine::StoredSwitch(muteMusicKey()).set(value);
}

void AudioManager::SetMuteSfx(bool value) {
  if (auto* s = sounds.sfx.source.get()) s->SetMute(value);
  engine::StoredSwitch(muteSfxKey()).set(value);
}

float AudioManager::ClampVolume(float linear) {
  // NaN fails both comparisons below and would otherwise be returned unchanged.
  if (std::isnan(linear)) return kMaxVolume;  // the read default
  if (linear < kMinVolume) return kMinVolume;
  if (linear > kMaxVolume) return kMaxVolume;
  return linear;
}

// For example, 0.5 gives about -6 dB, and 0 is raised to 0.0001 and gives -80 dB.
float AudioManager::ToDecibels(float linear) { return 20.0f * std::log10(ClampVolume(linear)); }

// The name is both mixer parameter and store key, so renaming it loses the saved volume. The value
// is stored even without a group.
void AudioManager::SetVolume(const std::shared_ptr<engine::AudioMixerGroup>& group, const std::string& name,
                             float value) {
  const float linear = ClampVolume(value);
  if (group)
    if (engine::AudioMixer* mixer = group->audioMixer()) mixer->SetFloat(name, ToDecibels(linear));
  engine::StoredFloat(name).set(linear);
}

void AudioManager::SetVolumeMusic(float value) { SetVolume(mixerMusic, nameMixerMusic, value); }

void AudioManager::SetVolumeSfx(float value) { SetVolume(mixerSfx, nameMixerSfx, value); }

void AudioManager::GetDataSlider(engine::Slider& slider) const {
  slider.SetMinValue(kMinVolume);
  slider.SetMaxValue(kMaxVolume);
}

bool AudioManager::LoadMuteMusic() const { return engine::StoredSwitch(muteMusicKey()).get(); }
bool AudioManager::LoadMuteSfx() const { return engine::StoredSwitch(muteSfxKey()).get(); }
// A volume never saved reads as 1. The stored number is returned unclamped.
float AudioManager::LoadVolumeMusic() const { return engine::StoredFloat(nameMixerMusic, 1).get(); }
float AudioManager::LoadVolumeSfx() const { return engine::StoredFloat(nameMixerSfx, 1).get(); }

}  // namespace CorvaneGames::AudioManager
