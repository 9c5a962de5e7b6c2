/*
 * A press steps the object's x and y scale by value and the release steps it back, while a click
 * runs onClick first and then plays the chosen sound. No resting scale is stored, so a release
 * undoes its press only if anim and value are the same at both.
 */
#include "framework/ui/button_animation.h"

#include "framework/audio/audio_manager.h"

std::string_view ButtonAnimation::SoundName(Sound sound) {
  switch (sound) {
    case Sound::Tok:
      return "Tok";
    case Sound::Pok:
      return "Pok";
    case Sound::Pueet:
      return "Pueet";
    case Sound::Glenk:
      return "Glenk";
    case Sound::None:
      break;
  }
  return {};
}

void ButtonAnimation::Animation_Klik_Down() {
  const engine::Vector3 s = transform().localScale();
  transform().SetLocalScale({s.x + value, s.y + value, 1});
}

void ButtonAnimation::Animation_Klik_Up() {
  const engine::Vector3 s = transform().localScale();
  transform().SetLocalScale({s.x - value, s.y - value, 1});
}

void ButtonAnimation::OnPointerDown(const engine::PointerEventData& /*e*/) {
  if (anim == Animation::Up) Animation_Klik_Down();
  // With a value of 0.1, a scale of 1 drops to 0.9 here and OnPointerUp adds the 0.1 back.
  if (anim == Animation::Down) Animation_Klik_Up();
}

void ButtonAnimation::OnPointerUp(const engine::PointerEventData& /*e*/) {
  if (anim == Animation::Up) Animation_Klik_Up();
  if (anim == Animation::Down) Animation_Klik_Down();
}

void ButtonAnimation::OnPointerClick(const engine::PointerEventData& /*e*/) {
  onClick.Invoke();
  SoundButton(sound);
}

void ButtonAnimation::SoundButton(Sound which) {
  const std::string_view name = SoundName(which);
  if (name.empty()) return;
  if (auto* manager = engine::FindObjectOfType<CorvaneGames::AudioManager::AudioManager>()) manager->PlaySfx(name);
}
