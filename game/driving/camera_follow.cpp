/*
 * Each update refreshes the distance to the finish, then moves the camera only while that is
 * positive.
 */
#include "game/driving/camera_follow.h"

#include "game/driving/tagged_object.h"

void CameraFollow::Start() {
  if (auto* car = engine::GameObject::FindWithTag("Car"))
    distance = transform().position() - car->transform().position();
}

void CameraFollow::Update() {
  engine::GameObject* car = TaggedObject(car_, "Car");
  if (car) {
    if (auto* line = TaggedObject(finish_, "Finish"))
      myfloat = line->transform().position().x - car->transform().position().x;
  }
  // Without a finish object myfloat keeps its last value; at the initial 0 the camera stays put.
  const float d = myfloat;
  bol = d > 0;
  if (d > 0 && car) {
    const engine::Vector3 carPos = car->transform().position();
    transform().SetPosition({carPos.x + distance.x, carPos.y, transform().position().z});
  }
}
