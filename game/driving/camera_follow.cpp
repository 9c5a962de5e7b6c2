#include "game/driving/camera_follow.h"

void CameraFollow::Start() {
  if (auto* car = engine::GameObject::FindWithTag("Car"))
    distance = transform().position() - car->transform().position();
}

void CameraFollow::Update() {
  engine::GameObject* car = engine::GameObject::FindWithTag("Car");
  if (car) {
    if (auto* line = engine::GameObject::FindWithTag("Finish"))
      myfloat = line->transform().position().x - car->transform().position().x;
  }
  const float d = myfloat;
  bol = d > 0;
  if (d > 0 && car) {
    const engine::Vector3 carPos = car->transform().position();
    transform().SetPosition({carPos.x + distance.x, carPos.y, transform().position().z});
  }
}
