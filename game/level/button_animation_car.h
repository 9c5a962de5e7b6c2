#pragma once
// A button that grows while pressed with a click sound, and can load a scene
// half a second after a press.
#include "platform/core/all.h"

class ButtonAnimationCar : public engine::Component {
 public:
  void Animation_Klik_Down();
  void Animation_Klik_Up();
  void Load_Scene(int index);

 private:
  engine::Routine LoadLater(int index);
};
