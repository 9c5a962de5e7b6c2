#pragma once
// The finish line: a trigger that ends the level when the running vehicle's
// body crosses it.
#include "game/driving/level_end.h"
#include "platform/core/all.h"

class Finish : public engine::Component {
 public:
  static inline engine::RunValue<bool>& finish = LevelEnd::finished;

  void InFinish();

 protected:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
