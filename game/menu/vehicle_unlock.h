#pragma once
// A vehicle card of the menu: locked until bought with coins or gems; an
// owned card selects its vehicle. The card's object is named by its number.
#include <string>

#include "game/menu/cars_select_icon.h"
#include "platform/core/all.h"
#include "platform/ui/text.h"

class VehicleUnlock : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Lock;
  engine::Ref<engine::GameObject> Unlock;
  std::string carsName;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Text> boxText;
  engine::Ref<engine::Text> engineText;
  engine::Ref<engine::Text> fuelText;
  engine::Ref<engine::Text> tireText;
  bool unlock = false;  // free: owned without buying
  bool useBerlian = false;
  int priceBerlian = 0;
  int priceCoins = 0;
  int box = 0;
  int engine = 0;
  int fuel = 0;
  int tire = 0;
  engine::Ref<engine::GameObject> select;
  engine::Ref<engine::GameObject> backgroundSelect;
  engine::Ref<CarsSelectIcon> CarsSelect;

  static inline engine::RunValue<int> SelectCars{0};

  void BuyOrSelect();
  void FormatText();
  void Select();

 protected:
  void Start() override;
  void Update() override { Select(); }

 private:
  int index = 0;
};
