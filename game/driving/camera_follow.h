#pragma once
// Keeps the camera on the vehicle until it reaches the finish line's x; then the
// camera stops and the vehicle drives out of view.
#include "platform/core/all.h"

class CameraFollow : public engine::Component {
 public:
  engine::Vector3 distance{};  // offset from the vehicle, taken at start (x used)
  bool bol = false;            // the vehicle is still before the finish
  float myfloat = 0;           // last distance to the finish along x

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> car_, finish_;
};
