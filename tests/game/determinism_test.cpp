// The same level, vehicle and pedal script end in the same state, bit for bit,
// on every run.
#include <gtest/gtest.h>

#include <cstring>

#include "game/driving/box_value.h"
#include "game/driving/gas_brake.h"
#include "game/driving/health_bar.h"
#include "game/driving/score.h"
#include "platform/physics/rigidbody_2d.h"
#include "tests/game/game_fixture.h"

namespace {

uint64_t Mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
uint64_t Mix(uint64_t h, float v) { return Mix(h, &v, sizeof v); }
uint64_t Mix(uint64_t h, int v) { return Mix(h, &v, sizeof v); }

class Determinism : public test::GameRun {
 protected:
  // Level 3 with a fixed pedal script over 30 seconds of game time.
  uint64_t Run() {
    StartGame(3);
    for (int frame = 0; frame < 1800; ++frame) {
      const int second = frame / 60;
      GasBrake::Gas = second % 6 != 5;
      GasBrake::Brake = second % 6 == 5 && frame % 60 < 30;
      engine::Engine::Frame(test::kFrame);
    }
    uint64_t h = 1469598103934665603ull;
    for (auto* body : {engine::GameObject::FindWithTag("Car")}) {
      for (auto* rb : body->GetComponentsInChildren<engine::Rigidbody2D>()) {
        h = Mix(h, rb->position().x);
        h = Mix(h, rb->position().y);
        h = Mix(h, rb->rotation());
        h = Mix(h, rb->velocity().x);
        h = Mix(h, rb->velocity().y);
      }
    }
    h = Mix(h, Score::Coins.get());
    h = Mix(h, Score::BerlianScore.get());
    h = Mix(h, BoxValue::box.get());
    h = Mix(h, HealthBar::instance->health->value());
    return h;
  }
};

TEST_F(Determinism, AScriptedDriveEndsInTheSameStateEveryRun) {
  const uint64_t first = Run();
  engine::ResetRun();
  const uint64_t second = Run();
  EXPECT_EQ(first, second);
  // Recorded once; a change here means the simulation changed (physics,
  // content or the order of the frame), which must be deliberate.
  EXPECT_EQ(first, 3736053742595459382ull) << first;
}

}  // namespace
