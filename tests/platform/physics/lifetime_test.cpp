// Bodies, joints and the scene's world go away in any order without touching
// anything freed (the sanitizer build runs these too).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

enum Piece { kJoint, kWheel, kChassis, kScene };

std::string OrderName(const std::array<Piece, 4>& order, bool sameFrame) {
  static const char* names[] = {"Joint", "Wheel", "Chassis", "Scene"};
  std::string s;
  for (Piece p : order) s += names[p];
  return s + (sameFrame ? "InOneFrame" : "FrameByFrame");
}

struct TeardownCase {
  std::array<Piece, 4> order;
  bool sameFrame;
};

std::vector<TeardownCase> AllOrders() {
  std::vector<TeardownCase> cases;
  std::array<Piece, 4> order{kJoint, kWheel, kChassis, kScene};
  do {
    cases.push_back({order, false});
    cases.push_back({order, true});
  } while (std::next_permutation(order.begin(), order.end()));
  return cases;
}

void PrintTo(const TeardownCase& c, std::ostream* os) { *os << OrderName(c.order, c.sameFrame); }

class Teardown : public PhysicsTest, public ::testing::WithParamInterface<TeardownCase> {};

TEST_P(Teardown, EveryOrderIsClean) {
  const TeardownCase& c = GetParam();
  SceneManager::Register(1, "Empty", [] {});
  Ref<WheelJoint2D> joint;
  Ref<Rigidbody2D> wheel;
  Ref<Rigidbody2D> chassis;
  Build([&] {
    MakeFlatGround();
    Car car = MakeCar(0);
    car.Drive(-360);
    joint = car.front;
    wheel = car.frontWheel;
    chassis = car.body;
  });
  Steps(10);
  ASSERT_TRUE(joint->connected());
  for (Piece p : c.order) {
    switch (p) {
      case kJoint:
        if (auto* j = joint.get()) Destroy(j);
        break;
      case kWheel:
        if (auto* w = wheel.get()) Destroy(&w->gameObject());
        break;
      case kChassis:
        if (auto* b = chassis.get()) Destroy(&b->gameObject());
        break;
      case kScene:
        SceneManager::LoadScene(1);
        break;
    }
    if (!c.sameFrame) Steps(1);
    // Whatever is left keeps stepping, and a joint that lost a body says so.
    if (auto* j = joint.get(); j && !wheel.get()) {
      EXPECT_FALSE(j->connected());
    }
  }
  Steps(3);
  EXPECT_FALSE(joint.get());
  EXPECT_FALSE(wheel.get());
  EXPECT_FALSE(chassis.get());
}

INSTANTIATE_TEST_SUITE_P(Lifetime, Teardown, ::testing::ValuesIn(AllOrders()),
                         [](const auto& info) { return OrderName(info.param.order, info.param.sameFrame); });

TEST_F(PhysicsTest, AWheelLosingOnlyItsRigidbodyDisconnectsTheJointAndKeepsItsCollider) {
  Car car;
  Build([&] {
    MakeFlatGround();
    car = MakeCar(0);
  });
  Steps(5);
  auto* circle = car.frontWheel->GetComponent<CircleCollider2D>();
  Destroy(car.frontWheel);
  Steps(1);
  EXPECT_FALSE(car.front->connected());
  EXPECT_EQ(car.front->connectedBody(), nullptr);
  EXPECT_EQ(circle->attachedRigidbody(), nullptr);
  EXPECT_EQ(circle->shapeCount(), 1);
  Steps(20);
  EXPECT_FALSE(car.front->connected()) << "not rebuilt against nothing";
  // Give it a new wheel: connected again before the next step.
  auto* spare = MakeBox("Spare", {0.9f, 0.4f});
  car.front->SetConnectedBody(spare);
  Steps(1);
  EXPECT_TRUE(car.front->connected());
}

TEST_F(PhysicsTest, ResetInTheMiddleOfADriveIsClean) {
  Ref<Rigidbody2D> oldBody;
  Ref<WheelJoint2D> oldJoint;
  Build([&] {
    MakeFlatGround();
    Car car = MakeCar(0);
    car.Drive(-360);
    oldBody = car.body;
    oldJoint = car.front;
    MakeCar(5, 0, "Other");
  });
  Steps(20);
  engine::ResetRun();
  EXPECT_FALSE(oldBody.get()) << "the reset frees the old run's bodies";
  EXPECT_FALSE(oldJoint.get());
  EXPECT_EQ(GameObject::Find("Other"), nullptr);
  // The fresh run has a world of its own: no ground from before, so the new car falls.
  Car fresh;
  Build([&] { fresh = MakeCar(0); });
  const float y = fresh.body->position().y;
  Steps(5);
  EXPECT_TRUE(fresh.front->connected());
  EXPECT_LT(fresh.body->position().y, y - 0.01f) << "nothing of the old world holds the new car up";
}

TEST_F(PhysicsTest, ABodyKeptAcrossLoadsSurvivesItsFirstScenesWorld) {
  SceneManager::Register(1, "Next", [] { MakeFlatGround(); });
  Rigidbody2D* kept = nullptr;
  Build([&] { kept = MakeBox("Kept", {0, 3}); });
  Steps(5);
  DontDestroyOnLoad(&kept->gameObject());  // its body is already in this scene's world
  SceneManager::LoadScene(1);
  Steps(1);
  EXPECT_FALSE(kept->simulated()) << "its body went with the world it was made in";
  // Enabling it again gives it a body in the world of the scene it is kept in.
  kept->gameObject().SetActive(false);
  kept->gameObject().SetActive(true);
  EXPECT_TRUE(kept->simulated());
  EXPECT_EQ(kept->GetComponent<BoxCollider2D>()->shapeCount(), 1);
  const float y = kept->position().y;
  Steps(5);
  EXPECT_LT(kept->position().y, y) << "stepped in its new world";
}

}  // namespace
