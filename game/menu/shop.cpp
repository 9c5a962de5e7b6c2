/*
 * Exchanges one currency for the other: the wallet takes the price, and the purchase effect pays
 * out the opposite currency.
 */
#include "game/menu/shop.h"

#include "game/menu/purchase_feedback.h"
#include "game/state/wallet.h"

void Shop::Buys() {
  PurchaseFeedback::Try(*this, {useBerlian, priceBerlian, priceCoins}, [this] {
    if (useBerlian) {
      Wallet::AddCoins(valueCoins);
    } else {
      Wallet::AddBerlian(valueBerlian);
    }
  });
}
