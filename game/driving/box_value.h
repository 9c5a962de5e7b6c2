#pragma once
// The cargo counter: a trigger area over the bed. Boxes inside are children of
// the "Box Value" object; a box that leaves becomes a child of the vehicle.
#include "platform/core/all.h"

class BoxValue : public engine::Component {
 public:
  static inline engine::RunValue<int> box{0};

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  static void Recount();
};
