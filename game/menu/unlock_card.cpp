/*
 * Sets up a card as bought, free or locked, and turns a click on a locked card into a purchase.
 * StartCard must run first: it sets the index that the ownership key and the selection marker
 * depend on.
 */
#include "game/menu/unlock_card.h"

#include "game/menu/card_number.h"
#include "game/menu/purchase_feedback.h"
#include "game/state/money_format.h"
#include "game/state/wallet.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/stored.h"

using engine::Prefs;

void UnlockCard::StartCard(std::string_view ownedPrefix) {
  index = CardNumber(gameObject());
  // Only a stored 1 counts as bought, and it is tested before the free setting.
  if (Prefs::GetInt(engine::KeyOf(ownedPrefix, index), 0) == 1) {
    SetShown(Lock, false);
    SetShown(Unlock, true);
  } else if (unlock) {
    SetShown(Lock, false);
    SetShown(Unlock, true);
    if (auto* t = nameText.get()) t->SetText(engine::ToUpper(carsName));
  } else {
    FormatText();
    SetShown(Lock, true);
    SetShown(Unlock, false);
  }
}

void UnlockCard::MarkSelection(int selectedNumber) {
  const bool selected = selectedNumber == index;
  SetShown(select, selected);
  SetShown(backgroundSelect, !selected);
}

bool UnlockCard::TryBuy(std::string_view ownedPrefix) {
  // The lock object itself holds the state; hiding it after a purchase lets the next click through
  // to selection.
  if (!IsShown(Lock)) return false;
  const std::string key = engine::KeyOf(ownedPrefix, index);
  // The key is captured by reference, so the effect has to run before TryBuy returns.
  PurchaseFeedback::Try(*this, {useBerlian, priceBerlian, priceCoins}, [this, &key] {
    SetShown(Unlock, true);
    SetShown(Lock, false);
    Prefs::SetInt(key, 1);
  });
  // True even when the purchase failed, so the caller does not go on to select a locked card.
  return true;
}

void UnlockCard::FormatText() {
  if (auto* t = priceText.get()) t->SetText(FormatMoney(useBerlian ? priceBerlian : priceCoins, MoneyFormat()));
}
