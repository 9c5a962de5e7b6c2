#pragma once
// The distance bar: metres left to the finish line, as a bar and a label.
#include <string>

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
  bool Measure(float& out);
  engine::Ref<engine::GameObject> car_, finish_;
  int shownMetres_ = 0;
  std::string label_;
};
