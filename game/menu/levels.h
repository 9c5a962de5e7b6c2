#pragma once
// One level button of the menu: open when the star total reaches the level's
// threshold, showing the stars earned in it; a click starts the level through
// the loading overlay. The button's object is named by its level number.
#include <memory>
#include <vector>

#include "game/menu/star_menu.h"
#include "platform/core/all.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class Levels : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Lock;
  engine::Ref<engine::GameObject> Unlock;
  engine::Ref<engine::Text> NumberLevel;
  engine::Ref<engine::Text> NumberValue;
  std::shared_ptr<engine::Sprite> StarObject;
  std::vector<engine::Ref<engine::Image>> Star;
  engine::Ref<StarMenu> starui;

  static inline engine::RunValue<int> level{0};
  static inline engine::RunValue<bool> onLoaded{false};

  void Level();
  static void OnEndLoading();
  bool isOpen() const { return unlock; }

 protected:
  void Start() override;

 private:
  bool unlock = false;
};
