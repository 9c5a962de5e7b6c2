#pragma once
// Activates the selected vehicle of a level and only that one.
#include <vector>

#include "platform/core/all.h"

class MyCars : public engine::Component {
 public:
  // By vehicle index: entry n is vehicle n (entry 0 is never shown).
  std::vector<engine::Ref<engine::GameObject>> CarsActive;

  // The entry that a stored selection leads to: the selection itself when a
  // vehicle exists there, else 1.
  int ChooseEntry(int selected) const;

 protected:
  void Awake() override;
};
