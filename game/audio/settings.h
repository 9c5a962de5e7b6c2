#pragma once
// The audio panel of the menu: music and sound toggles and volume sliders,
// applied at once and stored.
#include "platform/core/all.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

class Settings : public engine::Component {
 public:
  engine::Ref<engine::Toggle> musicSound;
  engine::Ref<engine::Slider> volumeMusic;
  engine::Ref<engine::Toggle> sfxSound;
  engine::Ref<engine::Slider> volumeSfx;

  // Each bound to the value-changed event of its own widget.
  void Music();
  void VolumeMusic();
  void Sfx();
  void VolumeSfx();

 protected:
  void Start() override;
};
