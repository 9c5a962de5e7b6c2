/*
 * Turns the icon about z, restarting from 0 once the angle reaches 360; at speed 180 a turn takes
 * about two seconds.
 */
#include "framework/ads/config/canvas_loading.h"

void CanvasLoading::Awake() { instance = this; }

void CanvasLoading::Update() {
  if (f < 360) {
    f += speed * engine::Time::deltaTime;
  } else {
    f = 0;
  }
  if (LoadingIcon) {
    auto& t = LoadingIcon->transform();
    const engine::Vector3 e = t.localEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, f});
  }
}

void CanvasLoading::DestroySelf() { engine::Destroy(&gameObject()); }
