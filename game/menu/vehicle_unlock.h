#pragma once
// A vehicle card of the menu: bought with coins or gems, then selected; it also
// shows the vehicle's four statistics.
#include "game/menu/cars_select_icon.h"
#include "game/menu/unlock_card.h"

class VehicleUnlock : public UnlockCard {
 public:
  engine::Ref<engine::Text> boxText;
  engine::Ref<engine::Text> engineText;
  engine::Ref<engine::Text> fuelText;
  engine::Ref<engine::Text> tireText;
  int box = 0;
  int engine = 0;
  int fuel = 0;
  int tire = 0;
  engine::Ref<CarsSelectIcon> CarsSelect;

  static inline engine::RunValue<int> SelectCars{0};

  void BuyOrSelect();
  void Select();

 protected:
  void Start() override;
  void Update() override { Select(); }
};
