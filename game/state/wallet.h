#pragma once
// The wallet: coin and gem balances, stored under "COINS"/"BERLIAN" right
// after every change, and the one purchase rule that every buyer of the menu
// goes through. The menu's ScoreMenu shows these balances under its own names.
#include <functional>
#include <string>

#include "platform/core/event.h"
#include "platform/core/run_value.h"

namespace Wallet {

// The live balances for the whole run of the game (ScoreMenu::coin and
// ScoreMenu::berlian are these two values).
inline engine::RunValue<int> coin{0};
inline engine::RunValue<int> berlian{0};

// Raised by the purchase rule with its outcome: true before the effect of a
// purchase, false for a refusal. The game's sound player answers with "Buy" or
// "Beep", so the wallet needs nothing from the audio above it.
inline engine::Event<bool> OnPurchase;

// Sums that would pass the 32-bit limits stop at them: a balance is never
// corrupted by wrapping around.
int SaturatingAdd(int balance, long long amount);

// Reads both mirrors from the store. The menu's wallet display does this at
// its start, and every run does it before its first scene, so a run that
// enters a level without passing the menu still pays into the real balances.
void LoadMirrors();

// Adds to a mirror and stores its whole value.
void AddCoins(long long amount);
void AddBerlian(long long amount);

struct Price {
  bool useBerlian = false;
  int priceBerlian = 0;
  int priceCoins = 0;
  int amount() const { return useBerlian ? priceBerlian : priceCoins; }
};

// The purchase rule. When the chosen balance covers the price (a balance equal
// to the price passes) and `allowed` holds: announces the purchase ("Buy"),
// runs `effect` (which applies and stores the buyer's own change), then takes
// the price from the mirror and stores that balance; returns true. Otherwise
// announces the refusal ("Beep") and changes nothing. A negative price (broken data) is refused the same way.
bool TryPurchase(const Price& price, const std::function<void()>& effect, bool allowed = true);

// The results panel's payout: the level's coins and gems into the wallet,
// then "COINS" and then "BERLIAN" stored.
void AddScore(int levelCoins, int levelBerlian);

}  // namespace Wallet
