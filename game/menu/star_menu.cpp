/*
 * Adds up the stars of the levels, stores the total and the unlock thresholds, and fills in the
 * counter label. It also creates the loading overlay on request.
 */
#include "game/menu/star_menu.h"

#include <string>

#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "game/state/wallet.h"
#include "platform/prefs/prefs.h"

using engine::Prefs;

void StarMenu::Start() {
  // Some forty values written on every start: one transaction, not one each.
  Prefs::Batch batch;
  const int n = static_cast<int>(StarLevel.size());
  // Runs from 0 to n inclusive and stores the running sum on each pass, so the last write leaves
  // the full total.
  for (int i = 0; i <= n; ++i) {
    star = Wallet::SaturatingAdd(star, Saved::LevelStars(i));
    Prefs::SetInt(GameKeys::kStar, star);
  }
  for (int i = 0; i < n; ++i) Prefs::SetInt(GameKeys::StarVelue(i), StarLevel[static_cast<size_t>(i)]);
  Prefs::SetInt(GameKeys::kTotalLevel, n);
  // Three stars a level: 20 levels give a label such as "37/60".
  totalstar = 3 * n;
  star = Saved::StarTotal();
  if (auto* t = StarText.get()) t->SetText(std::to_string(star) + "/" + std::to_string(totalstar));
}

void StarMenu::Instantiate() {
  // Without an object named "Canvas" no overlay is created.
  if (auto* canvas = engine::GameObject::Find("Canvas")) engine::Instantiate(loadingTemplate, &canvas->transform());
}
