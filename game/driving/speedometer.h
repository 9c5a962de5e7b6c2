#pragma once
// The speed gauge: a speed needle and label from the vehicle's velocity, and a
// revolutions needle that follows the gas pedal.
#include <string>

#include "platform/core/all.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

class Speedometer : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> target;
  float maxSpeed = 120;
  float minSpeedArrowAngle = 120;
  float maxSpeedArrowAngle = -120;
  engine::Ref<engine::Text> speedLabel;
  engine::Ref<engine::RectTransform> arrow;
  float speed = 0;
  engine::Ref<engine::RectTransform> arrowrpm;
  float MinSpeedRpm = 120;
  float MaxSpeedRpm = -120;
  float myspeed = 0;
  float myrotation = 0;

  static inline engine::RunValue<bool> boolean{false};  // gas pedal held

 protected:
  void Update() override;

 private:
  int shownKmh_ = 0;
  std::string label_;
};
