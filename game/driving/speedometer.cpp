#include "game/driving/speedometer.h"

#include <string>

#include "game/driving/cars.h"

void Speedometer::Update() {
  target = Cars::rigid.get();
  if (auto* body = target.get()) speed = body->velocity().magnitude() * 3.6f;
  if (auto* label = speedLabel.get()) label->SetText(std::to_string(static_cast<int>(speed)) + " km/h");
  if (auto* needle = arrow.get())
    needle->SetLocalEulerAngles({0, 0, engine::Mathf::Lerp(minSpeedArrowAngle, maxSpeedArrowAngle, speed / maxSpeed)});
  if (auto* rpm = arrowrpm.get())
    rpm->SetLocalEulerAngles({0, 0, engine::Mathf::Lerp(MinSpeedRpm, MaxSpeedRpm, myrotation)});
  const float dt = engine::Time::deltaTime;
  if (boolean && myspeed < 1) myspeed += 2 * dt;
  if (!boolean && myspeed > 0) myspeed -= 2 * dt;
  myrotation = myspeed;
}
