/*
 * Runs a purchase through the wallet and shows its outcome on the button that was clicked. Try
 * starts the feedback; Update then runs the message and pop timers down to zero, each on its own.
 */
#include "game/menu/purchase_feedback.h"

#include <algorithm>

#include "game/menu/score_menu.h"

bool PurchaseFeedback::Try(engine::Component& on, const Wallet::Price& price, const std::function<void()>& effect,
                           bool allowed) {
  // Read before the purchase, so the shortfall is judged on the balance the player had when
  // clicking.
  const int balance = price.useBerlian ? ScoreMenu::berlian : ScoreMenu::coin;
  const bool bought = Wallet::TryPurchase(price, effect, allowed);
  if (auto* feedback = on.GetComponent<PurchaseFeedback>()) {
    if (bought) {
      // A purchase refused through allowed gets no message, since money was not what stopped it.
      feedback->Pop();
    } else if (allowed && balance < price.amount()) {
      feedback->ShowShort(price.useBerlian);
    }
  }
  return bought;
}

void PurchaseFeedback::ShowShort(bool gems) {
  if (auto* t = message.get()) {
    t->SetText(gems ? "Not enough gems" : "Not enough coins");
    t->gameObject().SetActive(true);
  }
  messageLeft = kMessageSeconds;
}

void PurchaseFeedback::Pop() {
  // A pop that starts during another keeps the first rest scale; taking the enlarged scale as rest
  // would leave the button bigger for good.
  if (popLeft <= 0) restScale = transform().localScale();
  popLeft = kPopSeconds;
}

void PurchaseFeedback::Update() {
  // Real time: the menu never pauses, and a message must not outstay a pause.
  const float dt = engine::Time::unscaledDeltaTime;
  if (messageLeft > 0) {
    messageLeft -= dt;
    if (messageLeft <= 0)
      if (auto* t = message.get()) t->gameObject().SetActive(false);
  }
  if (popLeft > 0) {
    popLeft = std::max(0.0f, popLeft - dt);
    // Out to 115 % and back, once.
    const float k = popLeft / kPopSeconds;
    // A parabola over k: 1 at k = 1, 1.15 at k = 0.5, and exactly 1 again at k = 0, so the last
    // frame restores the rest scale.
    const float grow = 1 + 0.15f * 4 * k * (1 - k);
    transform().SetLocalScale({restScale.x * grow, restScale.y * grow, restScale.z});
  }
}
