/*
 * Keeps one player alive across scenes and sends named sounds to one of two shared sources. Awake
 * settles which object is the player and hooks it to purchases, then Start loads the stored switch
 * and volume. Playshot looks the clip up on that player and picks the source. The switch and both
 * sources are static, and Playshot stays silent until Start or Sfx turns the switch on.
 */
#include "game/audio/audio_manager.h"

#include "game/state/game_keys.h"
#include "game/state/wallet.h"
#include "platform/prefs/prefs.h"

using engine::Prefs;

void AudioManager::Awake() {
  if (AudioManager* first = instance.get(); first && first != this) {
    engine::Destroy(&gameObject());
    // Leaving before OnPurchase.Add keeps a copy from answering purchases too, which would play
    // the sound twice.
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
  Wallet::OnPurchase.Add(this, &AudioManager::PurchaseDecided);
}

void AudioManager::PurchaseDecided(bool bought) { Playshot(bought ? "Buy" : "Beep"); }

void AudioManager::Start() {
  // A copy waiting for its destruction must not take over the class-wide source.
  if (instance.get() != this) return;
  scr = GetComponent<engine::AudioSource>();
  worldScr = worldSource;
  sfx = Prefs::GetInt(GameKeys::kSfxSettings, 1) == 1;
  const float volume = Prefs::GetFloat(GameKeys::kVolumeSfx, 1);
  if (auto* s = scr.get()) s->SetVolume(volume);
  if (auto* s = worldScr.get()) {
    s->SetVolume(volume);
    s->SetPauseWithTimeScale(true);
  }
}

bool AudioManager::IsWorldSound(std::string_view name) {
  return name == "Coin" || name == "Gems" || name == "Fuel" || name == "Warning" || name == "Fracture";
}

const std::shared_ptr<engine::AudioClip>* AudioManager::ClipFor(std::string_view name) const {
  if (name == "Klik") return &buttonClick;
  if (name == "Buy") return &buyItem;
  if (name == "Beep") return &Beep;
  if (name == "Star") return &StarPanel;
  if (name == "Coin") return &Coins;
  if (name == "Gems") return &Gems;
  if (name == "Fuel") return &Fuel;
  if (name == "Warning") return &fuelLow;
  if (name == "Fracture") return &fracture;
  return nullptr;
}

void AudioManager::Playshot(std::string_view name) {
  AudioManager* player = instance.get();
  if (!player || !sfx) return;
  const auto* clip = player->ClipFor(name);
  // The first test catches an unknown name, the second a known name with no clip assigned.
  if (!clip || !*clip) return;
  // Without a world source, road sounds fall back to `scr` rather than going silent.
  engine::AudioSource* source = IsWorldSound(name) ? worldScr.get() : nullptr;
  if (!source) source = scr.get();
  if (source) source->PlayOneShot(*clip);
}

void AudioManager::Sfx(const engine::Toggle& toggle) { sfx = toggle.isOn(); }

void AudioManager::VolumeSfx(const engine::Slider& slider) {
  if (auto* s = scr.get()) s->SetVolume(slider.value());
  if (auto* s = worldScr.get()) s->SetVolume(slider.value());
}
