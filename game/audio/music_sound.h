#pragma once
// The background music of a scene. Each scene's own music takes over when it
// starts, with the stored music setting.
#include "platform/audio/audio_source.h"
#include "platform/core/all.h"
#include "platform/ui/slider.h"

class MusicSound : public engine::Component {
 public:
  static inline engine::Ref<engine::AudioSource> Audio;

  static void Music(bool music);
  static void VolumeMusic(const engine::Slider& slider);

 protected:
  void Start() override;
};
