#pragma once
// The offer button of the menu: shown while the rewarded-ad offer is on; while
// the offer rests after a reward it stays in place, greyed, and counts down
// the time until the next one. When that countdown ends with the menu up the
// offer is asked again, so the player does not have to leave the menu for it.
#include <string>

#include "platform/core/all.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class RewardOffer : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::Image> icon;
  std::string nameTime;
  std::string onCaption = "+15";

  // The panel's on and off lists.
  void On();
  void Off();
  void OnCallBackTime(float time, bool endTime, const std::string& name);

  // "m:ss", whole seconds rounded up.
  static std::string Countdown(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowCounting(float remaining);
  bool on_ = false;
  bool counting_ = false;
};
