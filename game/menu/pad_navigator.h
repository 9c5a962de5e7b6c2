#pragma once
// A game controller in the menus: the stick or the pad moves a focus from
// button to button (the nearest one the way it is pushed), A presses the
// focused one through the same pointer events a finger makes. The focused
// button is shown a little larger. Only buttons the player could tap count:
// under an open dialog, only the dialog's.
#include <vector>

#include "platform/core/all.h"
#include "platform/ui/button.h"

class PadNavigator : public engine::Component {
 public:
  static constexpr float kFocusScale = 1.08f;

  engine::Button* focused() const { return focus.get(); }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  std::vector<engine::Button*> Reachable() const;
  void Move(engine::Vector2 direction);
  void SetFocus(engine::Button* button);

  engine::Ref<engine::Button> focus;
  engine::Vector3 focusRest{1, 1, 1};
};
