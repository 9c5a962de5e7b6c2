#pragma once
// Activates the selected vehicle of a level and only that one.
#include <vector>

#include "platform/core/all.h"

class MyCars : public engine::Component {
 public:
  // By vehicle index: entry n is vehicle n (entry 0 is never shown), null
  // until it is built. A level builds only the vehicle it shows; the others
  // are built by Car() when something asks for them.
  std::vector<engine::Ref<engine::GameObject>> CarsActive;
  // How vehicle n is built under this object; empty where there is none.
  std::vector<engine::ObjectTemplate> CarsMade;

  bool Has(int index) const;
  // The entry that a stored selection leads to: the selection itself when a
  // vehicle exists there, else 1 (saying so unless `quiet`).
  int ChooseEntry(int selected, bool quiet = false) const;
  // Vehicle `index`, built the first time it is asked for (switched off
  // unless it is the one shown); null where there is none.
  engine::GameObject* Car(int index);

 protected:
  void Awake() override;

 private:
  bool woken_ = false;
  int shown_ = 0;
};
