#include "game/driving/distance_slider.h"

#include <string>

bool DistanceSlider::Measure(float& out) {
  auto* car = engine::GameObject::FindWithTag("Car");
  auto* line = engine::GameObject::FindWithTag("Finish");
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
  if (Measure(d)) {
    distance = d;
    if (auto* s = slider.get()) s->SetValue(d);
  }
  Mydistence = static_cast<int>(distance);
  if (auto* label = text.get()) label->SetText(distance > 0 ? std::to_string(Mydistence) + "m" : "Finish");
}
