/*
 * Builds one object whose AudioManager holds clips under names, and routes its music and its
 * effects to separate groups of a mixer created for it; the caller gets the object back.
 */
#include "game/scenes/framework_audio.h"

#include "framework/audio/audio_manager.h"
#include "game/art/click_sounds.h"
#include "game/art/game_sounds.h"
#include "platform/audio/audio_mixer.h"

using CorvaneGames::AudioManager::AudioManager;
using CorvaneGames::AudioManager::Clip;
using CorvaneGames::AudioManager::Music;

engine::GameObject* BuildFrameworkAudio() {
  auto mixer = engine::AudioMixer::Create("Framework Mixer");
  auto music = mixer->AddGroup("Music");
  auto sfx = mixer->AddGroup("Sfx");
  auto* go = engine::GameObject::Create("Framework Audio");
  auto* manager = go->AddComponent<AudioManager>();
  // The parameters take their names from the manager, so the component has to exist before they
  // can be exposed.
  mixer->ExposeParameter(manager->nameMixerMusic, music);
  mixer->ExposeParameter(manager->nameMixerSfx, sfx);
  manager->mixerMusic = music;
  manager->mixerSfx = sfx;
  for (std::string_view name : kClickSoundNames)
    manager->sounds.sfx.clipSfx.push_back({std::string(name), ClickSound(name)});
  for (std::string_view name : kGameSoundNames)
    manager->sounds.sfx.clipSfx.push_back({std::string(name), GameSound(name)});
  // Both loops get the same settings and differ only in name and loop number.
  manager->sounds.music.push_back(Music{"Menu Theme", MusicLoop(0), 0.5f, 1, true, {}});
  manager->sounds.music.push_back(Music{"Stage Theme", MusicLoop(1), 0.5f, 1, true, {}});
  return go;
}
