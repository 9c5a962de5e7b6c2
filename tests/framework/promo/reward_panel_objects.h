#pragma once
// The offer panel as the menu lays it out: the panel on its root, a window
// with the message, the watch button and its caption and the close button,
// and (unless `offerButton` is off) the menu's button that opens it. Made
// inside a scene's build; the caller sets the rest (countdown name, listeners)
// and closes the window where the test wants it closed.
#include <string>

#include "framework/ads/promo/reward_panel.h"
#include "platform/core/all.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace test {

inline RewardPanel* CreateRewardPanel(const std::string& message, bool offerButton = true) {
  auto* root = engine::GameObject::Create("Reward Panel");
  auto* panel = root->AddComponent<RewardPanel>();
  auto* window = engine::GameObject::Create("Window", &root->transform());
  panel->panel = window;
  panel->textPanel = engine::GameObject::Create("Text", &window->transform())->AddComponent<engine::Text>();
  panel->buttonWatch = engine::GameObject::Create("Watch", &window->transform())->AddComponent<engine::Button>();
  panel->textButton = engine::GameObject::Create("Caption", &window->transform())->AddComponent<engine::Text>();
  panel->buttonX = engine::GameObject::Create("Close", &window->transform())->AddComponent<engine::Button>();
  if (offerButton) panel->buttonShowPanel = engine::GameObject::Create("Offer")->AddComponent<engine::Button>();
  panel->textMessage = message;
  return panel;
}

}  // namespace test
