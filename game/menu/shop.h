#pragma once
// An exchange button of the shop: gems for coins, or coins for gems.
#include "platform/core/all.h"

class Shop : public engine::Component {
 public:
  bool useBerlian = true;  // pay gems, receive coins; otherwise pay coins, receive gems
  int priceBerlian = 0;
  int priceCoins = 0;
  int valueBerlian = 0;
  int valueCoins = 0;

  void Buys();
};
