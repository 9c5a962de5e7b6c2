#pragma once
// Shows a toggle's "off" picture while the toggle on the same object is off.
#include "platform/core/all.h"
#include "platform/ui/toggle.h"

class ToggleOffMark : public engine::Component {
 public:
  engine::Ref<engine::GameObject> mark;

 protected:
  void Start() override { toggle = GetComponent<engine::Toggle>(); }
  void Update() override {
    auto* t = toggle.get();
    auto* m = mark.get();
    if (t && m && m->activeSelf() == t->isOn()) m->SetActive(!t->isOn());
  }

 private:
  engine::Ref<engine::Toggle> toggle;
};
