#pragma once
// The framework's audio panel: a slider and a toggle per group driving the
// named-sound manager. A toggle that is on means the group is heard.
#include "framework/audio/audio_manager.h"
#include "platform/core/all.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace CorvaneGames::AudioManager {

class AudioSettings : public engine::Component {
 public:
  engine::Ref<engine::Slider> musicSlider;
  engine::Ref<engine::Toggle> musicToggle;
  engine::Ref<engine::Slider> sfxSlider;
  engine::Ref<engine::Toggle> sfxToggle;
  engine::Ref<AudioManager> audioManager;

  void SetMuteMusic(bool on);
  void SetMuteSfx(bool on);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace CorvaneGames::AudioManager
