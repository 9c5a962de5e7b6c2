/*
 * Grows the button by 0.1 on press and takes the same amount off on release, so the two calls must
 * come in pairs or the scale drifts.
 */
#include "game/level/button_animation_car.h"

#include "game/audio/audio_manager.h"

void ButtonAnimationCar::Animation_Klik_Down() {
  AudioManager::Playshot("Klik");
  transform().SetLocalScale(transform().localScale() + engine::Vector3{0.1f, 0.1f, 0.1f});
}

void ButtonAnimationCar::Animation_Klik_Up() {
  transform().SetLocalScale(transform().localScale() - engine::Vector3{0.1f, 0.1f, 0.1f});
}

void ButtonAnimationCar::Load_Scene(int index) { StartRoutine(LoadLater(index)); }

engine::Routine ButtonAnimationCar::LoadLater(int index) {
  co_await engine::WaitForSeconds{0.5f};
  engine::SceneManager::LoadScene(index);
}
