/*
 * Fills the panel's widgets from the stored settings; afterwards each handler passes its widget's
 * state to the running player and stores it under the key Start read. An unassigned widget is
 * skipped.
 */
#include "game/audio/settings.h"

#include "game/audio/audio_manager.h"
#include "game/audio/music_sound.h"
#include "game/state/game_keys.h"
#include "platform/prefs/prefs.h"

using engine::Prefs;

void Settings::Start() {
  // The fallback of 1 matches the one the players use, so with nothing stored the panel shows what
  // is heard.
  if (auto* t = sfxSound.get()) t->SetIsOn(Prefs::GetInt(GameKeys::kSfxSettings, 1) == 1);
  if (auto* t = musicSound.get()) t->SetIsOn(Prefs::GetInt(GameKeys::kMusicSettings, 1) == 1);
  if (auto* s = volumeSfx.get()) s->SetValue(Prefs::GetFloat(GameKeys::kVolumeSfx, 1));
  if (auto* s = volumeMusic.get()) s->SetValue(Prefs::GetFloat(GameKeys::kVolumeMusic, 1));
}

void Settings::Music() {
  auto* t = musicSound.get();
  if (!t) return;
  MusicSound::Music(t->isOn());
  // Stored as 1 or 0 because the readers compare with 1.
  Prefs::SetInt(GameKeys::kMusicSettings, t->isOn() ? 1 : 0);
}

void Settings::VolumeMusic() {
  auto* s = volumeMusic.get();
  if (!s) return;
  MusicSound::VolumeMusic(*s);
  Prefs::SetFloat(GameKeys::kVolumeMusic, s->value());
}

void Settings::Sfx() {
  auto* t = sfxSound.get();
  if (!t) return;
  AudioManager::Sfx(*t);
  Prefs::SetInt(GameKeys::kSfxSettings, t->isOn() ? 1 : 0);
}

void Settings::VolumeSfx() {
  auto* s = volumeSfx.get();
  if (!s) return;
  AudioManager::VolumeSfx(*s);
  Prefs::SetFloat(GameKeys::kVolumeSfx, s->value());
}
