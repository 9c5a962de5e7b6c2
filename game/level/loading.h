#pragma once
// The loading overlay between menu and levels: a bar that fills in steps of
// 0.1 every 0.1 s while an icon spins and the interstitial is requested; when
// it is full the overlay announces its end, and the one whose move is pending
// (a level button, the results panel or play) makes it.
#include "platform/core/all.h"
#include "platform/ui/slider.h"

class Loading : public engine::Component {
 public:
  engine::Ref<engine::GameObject> icon;
  engine::Ref<engine::Slider> slider;
  float time = 10;

  // The end of the overlay. The overlay's template subscribes the pending-move
  // hooks of Levels, PanelFinish and StartGames, in that order: the overlay
  // itself knows none of the folders above it.
  engine::Event<> onEnd;

  // Makes the pending moves at once, as the routine does at its end.
  void EndLoading();

 protected:
  void Start() override;

 private:
  engine::Routine LoadingRoutine();
};
