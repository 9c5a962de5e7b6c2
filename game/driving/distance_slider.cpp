/*
 * The horizontal gap from vehicle to finish becomes the bar's full length in Start, then its value
 * and the label's whole metres in Update.
 */
#include "game/driving/distance_slider.h"

#include <string>

#include "game/driving/tagged_object.h"

bool DistanceSlider::Measure(float& out) {
  auto* car = TaggedObject(car_, "Car");
  auto* line = TaggedObject(finish_, "Finish");
  if (!car || !line) return false;
  out = line->transform().position().x - car->transform().position().x;
  return true;
}

void DistanceSlider::Start() {
  float d = 0;
  if (!Measure(d)) return;
  distance = d;
  if (auto* s = slider.get()) {
    s->SetMaxValue(d);
    s->SetValue(d);
  }
}

void DistanceSlider::Update() {
  float d = 0;
  // When either object is missing the last distance stays, so bar and label hold still.
  if (Measure(d)) {
    distance = d;
    if (auto* s = slider.get()) s->SetValue(d);
  }
  Mydistence = static_cast<int>(distance);
  // The words change once a metre; they are not made again every frame.
  const int shown = distance > 0 ? Mydistence : -1;
  // With 0.4 m left the label reads "0m"; at or past the line shown is -1 and it reads "Finish".
  if (shown != shownMetres_ || label_.empty()) {
    label_ = shown >= 0 ? std::to_string(shown) + "m" : "Finish";
    shownMetres_ = shown;
  }
  if (auto* label = text.get()) label->SetText(label_);
}
