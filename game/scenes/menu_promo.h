#pragma once
// The menu's offers: the rewarded-ad offer button and its panel, the
// cross-promotion panel with its icon button, the rating prompt, and the rate
// and more-games buttons of the settings panel.
#include "game/content/content.h"
#include "platform/core/all.h"

class RewardOffer;
namespace engine {
class Button;
}

struct PromoButtons {
  engine::Button* offer = nullptr;
  RewardOffer* offerDisplay = nullptr;
  engine::Button* campaignIcon = nullptr;
};

// The offer button and the campaign icon in the top bar, and the timer
// manager. Built before the settings panel, which covers them.
PromoButtons BuildPromoButtons(engine::Transform* canvas, const GameContent& content);
// The offer, campaign and rating dialogs, over everything built before them.
// Neither the campaign nor the rating opens by itself over the settings panel
// the player opened (`settingsPanel`, may be null).
void BuildPromoDialogs(engine::Transform* canvas, const GameContent& content, const PromoButtons& buttons,
                       engine::GameObject* settingsPanel);

// "RATE US" and "MORE GAMES", side by side, centred at `y` in `window`.
void BuildStoreButtons(engine::Transform* window, float y);
