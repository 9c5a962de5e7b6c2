#pragma once
// What vehicle and stage cards share: a card is bought (stored 1), free (its
// scene setting) or locked; a locked card's click is a purchase attempt, an
// owned card's click selects it. The card's object is named by its number.
#include <string>
#include <string_view>

#include "platform/core/all.h"
#include "platform/ui/text.h"

class UnlockCard : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Lock;  // its being active makes the card count as locked
  engine::Ref<engine::GameObject> Unlock;
  std::string carsName;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> priceText;
  bool unlock = false;  // free: owned without buying
  bool useBerlian = false;
  int priceBerlian = 0;
  int priceCoins = 0;
  engine::Ref<engine::GameObject> select;            // shown while this card is the selected one
  engine::Ref<engine::GameObject> backgroundSelect;  // shown while it is not

  // The price label, digits grouped by spaces, no currency sign.
  void FormatText();

 protected:
  // The card's start: its number from its name, then bought, free or locked.
  void StartCard(std::string_view ownedPrefix);
  // The selection marker, against the selected card's number.
  void MarkSelection(int selectedNumber);
  // A click on a locked card tries to buy it (true); on an owned card it does nothing here (false).
  bool TryBuy(std::string_view ownedPrefix);

  int index = 0;
};
