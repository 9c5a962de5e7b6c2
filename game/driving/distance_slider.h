#pragma once
// The distance bar: metres left to the finish line, as a bar and a label.
#include "platform/core/all.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class DistanceSlider : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> text;
  float distance = 0;
  int Mydistence = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  static bool Measure(float& out);
};
