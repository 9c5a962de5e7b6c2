#pragma once
// What a buy button shows besides its sound: a short "Not enough coins" (or
// gems) by the price when the wallet falls short, and a pop of the button when
// the purchase goes through. Buy buttons run their purchases through Try.
#include <functional>

#include "game/state/wallet.h"
#include "platform/core/all.h"
#include "platform/ui/text.h"

class PurchaseFeedback : public engine::Component {
 public:
  static constexpr float kMessageSeconds = 1.6f;
  static constexpr float kPopSeconds = 0.3f;

  engine::Ref<engine::Text> message;  // hidden until a purchase falls short

  // Wallet::TryPurchase, with the feedback of the button `on` (when it has one).
  static bool Try(engine::Component& on, const Wallet::Price& price, const std::function<void()>& effect,
                  bool allowed = true);

  void ShowShort(bool gems);
  void Pop();

 protected:
  void Update() override;

 private:
  float messageLeft = 0;
  float popLeft = 0;
  engine::Vector3 restScale{1, 1, 1};
};
