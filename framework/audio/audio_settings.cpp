/*
 * Ties the panel's sliders and toggles to the manager found in Awake. Start fills the widgets from
 * the store and then subscribes: sliders call the manager directly, while toggles pass through
 * this class to be inverted. Without a manager the panel does nothing.
 */
#include "framework/audio/audio_settings.h"

namespace CorvaneGames::AudioManager {

void AudioSettings::Awake() { audioManager = engine::FindObjectOfType<AudioManager>(); }

void AudioSettings::Start() {
  AudioManager* manager = audioManager.get();
  if (!manager) return;
  auto* music = musicSlider.get();
  auto* sfx = sfxSlider.get();
  auto* musicOn = musicToggle.get();
  auto* sfxOn = sfxToggle.get();
  // The widgets take the stored values before anyone listens, so opening the
  // panel writes nothing back.
  if (music) manager->GetDataSlider(*music);
  // The range goes in before the value, since a slider limits its value to the range it has at
  // that moment.
  if (sfx) manager->GetDataSlider(*sfx);
  if (music) music->SetValue(manager->LoadVolumeMusic());
  if (sfx) sfx->SetValue(manager->LoadVolumeSfx());
  if (musicOn) musicOn->SetIsOn(!manager->LoadMuteMusic());
  if (sfxOn) sfxOn->SetIsOn(!manager->LoadMuteSfx());
  if (music) music->onValueChanged.Add(manager, &AudioManager::SetVolumeMusic);
  if (sfx) sfx->onValueChanged.Add(manager, &AudioManager::SetVolumeSfx);
  if (musicOn) musicOn->onValueChanged.Add(this, &AudioSettings::SetMuteMusic);
  if (sfxOn) sfxOn->onValueChanged.Add(this, &AudioSettings::SetMuteSfx);
}

// On means heard and the store keeps mutes, so switching off (false) saves a mute of true.
void AudioSettings::SetMuteMusic(bool on) {
  if (auto* m = audioManager.get()) m->SetMuteMusic(!on);
}

void AudioSettings::SetMuteSfx(bool on) {
  if (auto* m = audioManager.get()) m->SetMuteSfx(!on);
}

}  // namespace CorvaneGames::AudioManager
