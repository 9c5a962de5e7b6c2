#include "game/state/wallet.h"

#include <climits>

#include "game/audio/audio_manager.h"
#include "game/menu/score_menu.h"
#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace Wallet {

using engine::Prefs;

int SaturatingAdd(int balance, long long amount) {
  const long long sum = static_cast<long long>(balance) + amount;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

void LoadMirrors() {
  ScoreMenu::coin = Saved::Coins();
  ScoreMenu::berlian = Saved::Berlian();
}

void AddCoins(long long amount) {
  ScoreMenu::coin = SaturatingAdd(ScoreMenu::coin, amount);
  Prefs::SetInt(GameKeys::kCoins, ScoreMenu::coin);
}

void AddBerlian(long long amount) {
  ScoreMenu::berlian = SaturatingAdd(ScoreMenu::berlian, amount);
  Prefs::SetInt(GameKeys::kBerlian, ScoreMenu::berlian);
}

bool TryPurchase(const Price& price, const std::function<void()>& effect, bool allowed) {
  const int amount = price.amount();
  if (amount < 0) engine::Debug::LogWarning("a purchase with a negative price was refused");
  const int balance = price.useBerlian ? ScoreMenu::berlian : ScoreMenu::coin;
  if (!allowed || amount < 0 || balance < amount) {
    AudioManager::Playshot("Beep");
    return false;
  }
  AudioManager::Playshot("Buy");
  if (effect) effect();
  // The effect may have changed the other currency (the exchange), never this one's test.
  if (price.useBerlian) {
    AddBerlian(-static_cast<long long>(amount));
  } else {
    AddCoins(-static_cast<long long>(amount));
  }
  return true;
}

void AddScore(int levelCoins, int levelBerlian) {
  ScoreMenu::coin = SaturatingAdd(ScoreMenu::coin, levelCoins);
  ScoreMenu::berlian = SaturatingAdd(ScoreMenu::berlian, levelBerlian);
  Prefs::SetInt(GameKeys::kCoins, ScoreMenu::coin);
  Prefs::SetInt(GameKeys::kBerlian, ScoreMenu::berlian);
}

}  // namespace Wallet
