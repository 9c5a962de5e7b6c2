#pragma once
// The contents of the menu's five tabs.
#include "game/content/content.h"
#include "platform/core/all.h"

class StarMenu;

struct MenuTabs {
  engine::GameObject* garage = nullptr;    // tab 1
  engine::GameObject* vehicles = nullptr;  // tab 2
  engine::GameObject* stages = nullptr;    // tab 3
  engine::GameObject* levels = nullptr;    // tab 4, open at start
  engine::GameObject* shop = nullptr;      // tab 5
};

MenuTabs BuildMenuTabs(engine::Transform* canvas, const GameContent& content, StarMenu& starMenu);
