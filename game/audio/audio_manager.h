#pragma once
// The game's one-shot sound player: short sounds by name from anywhere. The
// first one created in a run serves every later scene; copies remove themselves.
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/all.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

class AudioManager : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> buttonClick;  // "Klik"
  std::shared_ptr<engine::AudioClip> buyItem;      // "Buy"
  std::shared_ptr<engine::AudioClip> Beep;         // "Beep"
  std::shared_ptr<engine::AudioClip> StarPanel;    // "Star"
  std::shared_ptr<engine::AudioClip> Coins;        // "Coin"
  std::shared_ptr<engine::AudioClip> Gems;         // "Gems"
  std::shared_ptr<engine::AudioClip> Fuel;         // "Fuel"
  std::shared_ptr<engine::AudioClip> fuelLow;      // "Warning"
  std::shared_ptr<engine::AudioClip> fracture;     // "Fracture"

  static inline engine::Ref<AudioManager> instance;
  static inline engine::Ref<engine::AudioSource> scr;
  // The sounds of the road (pickups, the fuel warning, breaking crates) play
  // here: this source holds still while the game is paused, so they stop and
  // resume with the level. The interface's sounds stay on `scr`, which the
  // pause menu's own buttons need.
  engine::Ref<engine::AudioSource> worldSource;
  static inline engine::Ref<engine::AudioSource> worldScr;
  static inline engine::RunValue<bool> sfx{false};

  // Plays the named sound once on top of whatever plays; nothing when there is
  // no player, sounds are off, or the name is not one of the nine (exact case).
  static void Playshot(std::string_view name);
  static void Sfx(const engine::Toggle& toggle);
  static void VolumeSfx(const engine::Slider& slider);

 protected:
  void Awake() override;
  void Start() override;

 private:
  const std::shared_ptr<engine::AudioClip>* ClipFor(std::string_view name) const;
  void PurchaseDecided(bool bought);
  static bool IsWorldSound(std::string_view name);
};
