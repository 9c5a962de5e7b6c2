#pragma once
// The menu's offers: the rewarded-ad offer button and its panel, the
// cross-promotion panel with its icon button, the rating prompt, and the rate
// and more-games buttons of the settings panel.
#include "game/content/content.h"
#include "platform/core/all.h"

// The offer button and the campaign icon in the top bar; the three dialogs on
// top of everything else (call it after the rest of the canvas is built).
void BuildMenuPromo(engine::Transform* canvas, const GameContent& content);

// "RATE US" and "MORE GAMES", side by side, centred at `y` in `window`.
void BuildStoreButtons(engine::Transform* window, float y);
