#pragma once
// The two pedals: button presses, keys (Z, Left or Down arrow, A or S for the
// brake; Right or Up arrow, D or W for gas) and a game controller's buttons
// (right trigger or A gas, left trigger or B brake) become flags that the
// vehicle reads every physics step. A pedal is down while any of its inputs is.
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

 private:
  void SetGas(bool down);
  bool gasPointer = false, brakePointer = false;
  bool gasKeys = false, brakeKeys = false;
};
