#pragma once
// The spinner shown while the configuration loads: an overlay whose icon turns
// at `speed` degrees per second.
#include "platform/core/all.h"
#include "platform/ui/image.h"

class CanvasLoading : public engine::Component {
 public:
  engine::Image* LoadingIcon = nullptr;
  float speed = 180;
  float f = 0;  // current angle, degrees

  static inline engine::Ref<CanvasLoading> instance;

  // Removes the whole overlay.
  void DestroySelf();

 protected:
  void Awake() override;
  void Update() override;
};
