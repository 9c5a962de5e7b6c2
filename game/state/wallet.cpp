/*
 * Keeps both balances in the mirrors coin and berlian and writes them to the store after each
 * change. LoadMirrors must run first: adding and buying start from the mirrors, so stale ones
 * would overwrite the saved balances.
 */
#include "game/state/wallet.h"

#include <climits>

#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace Wallet {

using engine::Prefs;

// The sum is made in 64 bits and then held to the int range: INT_MAX - 1 plus 5 stays at INT_MAX.
int SaturatingAdd(int balance, long long amount) {
  const long long sum = static_cast<long long>(balance) + amount;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

void LoadMirrors() {
  coin = Saved::Coins();
  berlian = Saved::Berlian();
}

void AddCoins(long long amount) {
  coin = SaturatingAdd(coin, amount);
  Prefs::SetInt(GameKeys::kCoins, coin);
}

void AddBerlian(long long amount) {
  berlian = SaturatingAdd(berlian, amount);
  Prefs::SetInt(GameKeys::kBerlian, berlian);
}

bool TryPurchase(const Price& price, const std::function<void()>& effect, bool allowed) {
  const int amount = price.amount();
  if (amount < 0) engine::Debug::LogWarning("a purchase with a negative price was refused");
  const int balance = price.useBerlian ? berlian : coin;
  if (!allowed || amount < 0 || balance < amount) {
    OnPurchase.Raise(false);
    return false;
  }
  // Listeners and the effect both run before the price is taken, so they still see the old
  // balance; the price then comes off whatever balance the effect leaves.
  OnPurchase.Raise(true);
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
  coin = SaturatingAdd(coin, levelCoins);
  berlian = SaturatingAdd(berlian, levelBerlian);
  Prefs::SetInt(GameKeys::kCoins, coin);
  Prefs::SetInt(GameKeys::kBerlian, berlian);
}

}  // namespace Wallet
