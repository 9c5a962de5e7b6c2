#pragma once
// The loading overlay between menu and levels: a bar that fills in steps of
// 0.1 every 0.1 s while an icon spins and the interstitial is requested; when
// it is full the pending move (a level button, the results panel or play) is made.
#include "platform/core/all.h"
#include "platform/ui/slider.h"

class Loading : public engine::Component {
 public:
  engine::Ref<engine::GameObject> icon;
  engine::Ref<engine::Slider> slider;
  float time = 10;

  // Makes the pending moves at once, as the routine does at its end.
  void EndLoading();

 protected:
  void Start() override;

 private:
  engine::Routine LoadingRoutine();
};
