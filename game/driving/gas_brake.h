#pragma once
// The two pedals: button presses (and the Z key for the brake) become flags
// that the vehicle reads every physics step.
#include "platform/core/all.h"

class GasBrake : public engine::Component {
 public:
  static inline engine::RunValue<bool> Gas{false};
  static inline engine::RunValue<bool> Brake{false};

  void MajuDown();
  void MajuUp();
  void BrakeDown();
  void BrakeUp();

 protected:
  void Update() override;
};
