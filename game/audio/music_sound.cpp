/*
 * Applies the stored mute and volume to the audio source on its own object and shares that source
 * statically, so the setters act on the music started last.
 */
#include "game/audio/music_sound.h"

#include "game/state/game_keys.h"
#include "platform/prefs/prefs.h"

using engine::Prefs;

void MusicSound::Start() {
  Audio = GetComponent<engine::AudioSource>();
  if (auto* a = Audio.get()) {
    a->SetMute(Prefs::GetInt(GameKeys::kMusicSettings, 1) != 1);
    a->SetVolume(Prefs::GetFloat(GameKeys::kVolumeMusic, 1));
  }
}

void MusicSound::Music(bool music) {
  if (auto* a = Audio.get()) a->SetMute(!music);
}

void MusicSound::VolumeMusic(const engine::Slider& slider) {
  if (auto* a = Audio.get()) a->SetVolume(slider.value());
}
