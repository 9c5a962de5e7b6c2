/*
 * The body's velocity drives the label and one needle, while the gas flag ramps a value that turns
 * the other.
 */
#include "game/driving/speedometer.h"

#include <string>

#include "game/driving/cars.h"

void Speedometer::Update() {
  target = Cars::rigid.get();
  // Metres per second become km/h: 10 reads as 36. Without a body the last speed stays.
  if (auto* body = target.get()) speed = body->velocity().magnitude() * 3.6f;
  // The words change with the whole km/h, not every frame.
  const int kmh = static_cast<int>(speed);
  if (label_.empty() || kmh != shownKmh_) {
    label_ = std::to_string(kmh) + " km/h";
    shownKmh_ = kmh;
  }
  if (auto* label = speedLabel.get()) label->SetText(label_);
  if (auto* needle = arrow.get())
    needle->SetLocalEulerAngles({0, 0, engine::Mathf::Lerp(minSpeedArrowAngle, maxSpeedArrowAngle, speed / maxSpeed)});
  if (auto* rpm = arrowrpm.get())
    rpm->SetLocalEulerAngles({0, 0, engine::Mathf::Lerp(MinSpeedRpm, MaxSpeedRpm, myrotation)});
  const float dt = engine::Time::deltaTime;
  // At 2 per second the needle needs half a second for its full sweep.
  if (boolean && myspeed < 1) myspeed += 2 * dt;
  if (!boolean && myspeed > 0) myspeed -= 2 * dt;
  myrotation = myspeed;
}
