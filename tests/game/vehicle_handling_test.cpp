// Every vehicle for sale drives like a vehicle on flat ground: full gas neither
// lifts its nose nor throws a crate off the bed, and a released pedal lets it
// roll out instead of driving on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "game/art/game_art.h"
#include "game/content/content.h"
#include "game/driving/cars.h"
#include "game/driving/gas_brake.h"
#include "game/scenes/vehicle_builder.h"
#include "platform/physics/all.h"
#include "platform/ui/standard_hooks.h"
#include "tests/support/headless.h"

using engine::GameObject;

namespace {

// Drives each vehicle, as sold and upgraded, along a flat road in fixed time steps and watches its
// tilt, its speed and its crates. Build makes the road, the vehicle and the pedals and lets
// everything settle; each test calls it first. The tests then work the static Gas and Brake flags
// and sample after every frame, so a short lurch counts as much as a lasting one. At this step 50
// frames make one second.
constexpr double kStep = 0.02;

// Brings an angle into the range above -180 up to 180, so 350 becomes -10 and -350 becomes 10.
// Without it a slight tilt backwards could read as almost a full turn.
float SignedAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// A vehicle as sold, and with every grip and suspension step of the garage
// bought (more grip is more pull, the first cause of a lifted nose).
class Handling : public test::Headless, public ::testing::WithParamInterface<std::tuple<int, bool>> {
 protected:
  void Build() {
    engine::InstallStandardHooks();
    const auto [vehicle, upgraded] = GetParam();
    def = *Content().Vehicle(vehicle);
    // Left at its defaults for the vehicle as sold.
    VehicleTuning tuning;
    if (upgraded) {
      // Only tires and suspension are raised; other garage kinds are passed over.
      for (const GarageDef& g : Content().garage) {
        if (g.kind == UpgradeKind::Tire) tuning.tireLevel = g.maxUpgrade, tuning.tirePerLevel = g.perLevel;
        if (g.kind == UpgradeKind::Suspension)
          tuning.suspensionLevel = g.maxUpgrade, tuning.suspensionPerLevel = g.perLevel;
      }
    }
    StartScene([this, tuning] {
      auto* ground = GameObject::Create("Ground");
      auto* edge = ground->AddComponent<engine::EdgeCollider2D>();
      edge->SetPoints({{-100, 0}, {2000, 0}});
      edge->SetFriction(0.9f);  // the levels' road
      // Starts slightly above its ride height, so the wheels drop onto the road instead of
      // beginning inside it.
      body = BuildVehicle(def, tuning, {0, RideHeight(def) + 0.05f}, nullptr);
      GameObject::Create("Pedals")->AddComponent<GasBrake>();
      // A vehicle without this holder leaves boxes empty, which is right only if its totalBox is
      // 0.
      if (auto* holder = body->transform().Find("Box Value"))
        for (int i = 0; i < holder->childCount(); ++i) boxes.push_back(&holder->GetChild(i)->gameObject());
    });
    rb = body->GetComponent<engine::Rigidbody2D>();
    Frames(50, kStep);  // settle on the suspension
  }

  // Crates still lying on the bed, measured in the body's own frame.
  int CratesOnBed() const {
    const VehicleBodyShapes s = BodyShapesOf(def);
    int n = 0;
    for (GameObject* box : boxes) {
      const engine::Vector3 p = box->transform().position();
      // In the body's own frame the bed stays put while the vehicle moves and tilts, so the same
      // limits hold throughout.
      const engine::Vector2 local = body->transform().InverseTransformPoint({p.x, p.y});
      // Between tailgate and cabin with 0.1 to spare, and from just under the chassis top to 2.5
      // above it, which leaves room for stacked crates.
      if (local.x > s.tailgateMin.x - 0.1f && local.x < s.cabinMin.x + 0.1f && local.y > s.chassisMax.y - 0.1f &&
          local.y < s.chassisMax.y + 2.5f)
        ++n;
    }
    return n;
  }
  float Tilt() const { return SignedAngle(body->transform().rotationZ()); }

  VehicleDef def;
  GameObject* body = nullptr;
  engine::Rigidbody2D* rb = nullptr;
  std::vector<GameObject*> boxes;
};

TEST_P(Handling, FullGasOnFlatGroundKeepsTheWheelsDownAndTheCratesOnBoard) {
  Build();
  // Checked before driving: without a full bed at the start, a later count would say nothing about
  // losses.
  ASSERT_EQ(CratesOnBed(), def.totalBox);
  GasBrake::Gas = true;
  float steepest = 0;
  for (int i = 0; i < 400; ++i) {  // eight seconds, well past top speed
    Frames(1, kStep);
    steepest = std::max(steepest, std::fabs(Tilt()));
  }
  // The flag is static and outlives the scene, so it is released before the checks.
  GasBrake::Gas = false;
  EXPECT_LT(steepest, 8.0f) << def.name << " lifts its nose under full gas";
  EXPECT_EQ(CratesOnBed(), def.totalBox) << def.name << " loses crates under full gas";
  EXPECT_GT(rb->velocity().x, 5.0f) << def.name << " never gets going";
}

TEST_P(Handling, AReleasedPedalLetsTheVehicleRollOutWithoutDriving) {
  Build();
  GasBrake::Gas = true;
  Frames(200, kStep);
  GasBrake::Gas = false;
  const float atRelease = rb->velocity().x;
  float fastest = atRelease;
  float steepest = 0;
  for (int i = 0; i < 300; ++i) {
    Frames(1, kStep);
    // The full speed is taken, not only the forward part, so a bounce cannot hide a gain.
    fastest = std::max(fastest, rb->velocity().magnitude());
    steepest = std::max(steepest, std::fabs(Tilt()));
  }
  EXPECT_LE(fastest, atRelease + 0.2f) << def.name << " speeds up with no pedal held";
  // After six seconds less than 80 percent may be left: a release at 10 must end below 8.
  EXPECT_LT(rb->velocity().x, atRelease * 0.8f) << def.name << " rolls on as if driven";
  EXPECT_LT(steepest, 8.0f) << def.name;
  EXPECT_EQ(CratesOnBed(), def.totalBox) << def.name << " loses crates when the pedal is released";
}

TEST_P(Handling, BrakingFromTopSpeedStopsWithTheCratesOnBoard) {
  Build();
  GasBrake::Gas = true;
  Frames(250, kStep);
  GasBrake::Gas = false;
  // Gas is released first, so the brake does not work against the engine.
  GasBrake::Brake = true;
  float steepest = 0;
  bool stopped = false;
  for (int i = 0; i < 250 && !stopped; ++i) {
    Frames(1, kStep);
    steepest = std::max(steepest, std::fabs(Tilt()));
    // A speedometer reading below 3 counts as stopped; the loop allows five seconds for it.
    stopped = Cars::speedometerCars < 3;
  }
  GasBrake::Brake = false;
  EXPECT_TRUE(stopped) << def.name;
  EXPECT_LT(steepest, 12.0f) << def.name << " tips onto its nose under the brake";
  EXPECT_EQ(CratesOnBed(), def.totalBox) << def.name << " loses crates under the brake";
}

// GoogleTest calls this while it registers the tests, so the content must be readable before any
// SetUp.
std::vector<int> VehicleIndices() {
  std::vector<int> out;
  for (const VehicleDef& v : Content().vehicles) out.push_back(v.index);
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, Handling,
                         ::testing::Combine(::testing::ValuesIn(VehicleIndices()), ::testing::Bool()),
                         [](const auto& info) {
                           // Gives names such as Vehicle2Upgraded.
                           return "Vehicle" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "Upgraded" : "AsSold");
                         });

}  // namespace
