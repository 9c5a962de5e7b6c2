#pragma once
// Shows the icon of the selected vehicle.
#include <vector>

#include "platform/core/all.h"

class CarsSelectIcon : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> Cars;  // one icon per vehicle number
  void CarsSelect();

 protected:
  void Start() override { CarsSelect(); }
};
