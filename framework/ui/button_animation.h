#pragma once
// Press feedback for any interface object: it scales while pressed, runs its
// click list, and plays one of four click sounds by name through the
// framework's named-sound manager (whichever one is loaded; none, no sound).
#include <string_view>

#include "platform/core/all.h"
#include "platform/ui/pointer_handler.h"

class ButtonAnimation : public engine::Component, public engine::PointerHandler {
 public:
  enum class Animation { Down = 0, Up = 1, None = 2 };
  enum class Sound { None = 0, Tok = 1, Pok = 2, Pueet = 3, Glenk = 4 };

  Animation anim = Animation::Down;
  Sound sound = Sound::Pok;
  float value = 0.1f;
  engine::Actions onClick;

  // The name a click sound has in the manager's table; empty for None.
  static std::string_view SoundName(Sound sound);

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnPointerClick(const engine::PointerEventData& e) override;

 private:
  void Animation_Klik_Down();  // grow
  void Animation_Klik_Up();    // shrink
  void SoundButton(Sound sound);
};
