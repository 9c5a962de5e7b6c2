#pragma once
// The sound table of the framework's audio manager, filled in by a scene
// builder: named effects on one shared source and named music tracks on a
// source each.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace CorvaneGames::AudioManager {

// One effect.
struct Clip {
  std::string name;
  std::shared_ptr<engine::AudioClip> clip;
};

// One music track; its source is made by the manager at creation.
struct Music {
  std::string name;
  std::shared_ptr<engine::AudioClip> clip;
  float volume = 1;
  float pich = 1;
  bool loop = false;
  engine::Ref<engine::AudioSource> source;
};

// The effects channel: every effect plays once on its one source.
struct SFX {
  float volume = 1;
  float pich = 1;
  engine::Ref<engine::AudioSource> source;
  std::vector<Clip> clipSfx;
};

struct Sound {
  SFX sfx;
  std::vector<Music> music;
};

}  // namespace CorvaneGames::AudioManager
