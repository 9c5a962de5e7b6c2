#pragma once
// A tab button of the menu's bottom bar; tab 4 is open when the menu opens.
#include "platform/core/all.h"

class ButtonBawahSelect : public engine::Component {
 public:
  engine::Ref<engine::GameObject> selectButton;
  engine::Ref<engine::GameObject> BackgroundSelect;
  engine::Ref<engine::GameObject> ObjectScroll;
  int index = 0;

  static inline engine::RunValue<int> select{0};

  void SelectButon(int selectbutton);

 protected:
  void Start() override { select = 4; }
  void Update() override;
};
