#include "game/menu/shop.h"

#include "game/state/wallet.h"

void Shop::Buys() {
  Wallet::TryPurchase({useBerlian, priceBerlian, priceCoins}, [this] {
    if (useBerlian) {
      Wallet::AddCoins(valueCoins);
    } else {
      Wallet::AddBerlian(valueBerlian);
    }
  });
}
