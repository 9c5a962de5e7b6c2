// Trigger messages: who gets them, and what a handler may do to the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

// A car body with a trigger area on a child object, falling through a static
// pickup (a trigger collider with no rigidbody).
class Triggers : public PhysicsTest {
 protected:
  Rigidbody2D* car = nullptr;
  CircleCollider2D* sensor = nullptr;
  CircleCollider2D* pickup = nullptr;

  void BuildFall(float sensorOffsetX = 0) {
    Build([&, sensorOffsetX] {
      auto* body = GameObject::Create("Car");
      body->transform().SetPosition({0, 3});
      car = body->AddComponent<Rigidbody2D>();
      body->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
      body->AddComponent<TriggerLog>();
      auto* area = GameObject::Create("Area", &body->transform());
      area->transform().SetLocalPosition({sensorOffsetX, 0});
      sensor = area->AddComponent<CircleCollider2D>();
      sensor->SetRadius(0.3f);
      sensor->SetIsTrigger(true);
      area->AddComponent<TriggerLog>();
      auto* coin = GameObject::Create("Coin");
      coin->transform().SetPosition({0, 0});
      pickup = coin->AddComponent<CircleCollider2D>();
      pickup->SetRadius(0.5f);
      pickup->SetIsTrigger(true);
      coin->AddComponent<TriggerLog>();
    });
  }
};

TEST_F(Triggers, EnterAndExitReachBothSidesAndTheRigidbodyObjectOnce) {
  BuildFall(5);  // the trigger area passes beside the coin; only the solid box crosses it
  Steps(150);
  // The solid box of the car crossed the coin: the coin and the car hear of it.
  EXPECT_EQ(Count(TriggerLog::lines, "Coin enter Car"), 1);
  EXPECT_EQ(Count(TriggerLog::lines, "Car enter Coin"), 1);
  EXPECT_EQ(Count(TriggerLog::lines, "Coin exit Car"), 1);
  EXPECT_EQ(Count(TriggerLog::lines, "Car exit Coin"), 1);
  EXPECT_EQ(TriggerLog::lines.size(), 4u) << testing::PrintToString(TriggerLog::lines);
}

TEST_F(Triggers, AChildTriggerReachesItsObjectItsRigidbodyObjectAndTheOtherSide) {
  BuildFall();
  // Only the trigger area crosses the coin: the solid box is moved aside.
  car->GetComponent<BoxCollider2D>()->SetOffset({5, 0});
  Steps(150);
  for (const char* line :
       {"Area enter Coin", "Car enter Coin", "Coin enter Area", "Area exit Coin", "Car exit Coin", "Coin exit Area"})
    EXPECT_EQ(Count(TriggerLog::lines, line), 1) << line;
  EXPECT_EQ(TriggerLog::lines.size(), 6u) << testing::PrintToString(TriggerLog::lines);
}

TEST_F(Triggers, MessagesArriveAfterTheStepWithTheWorldUnlocked) {
  BuildFall();
  car->GetComponent<BoxCollider2D>()->SetOffset({5, 0});
  // A handler that reshapes the world: new body, moved collider, re-parented object.
  pickup->gameObject().GetComponent<TriggerLog>()->onEnter = [](Collider2D& other) {
    auto* spawned = GameObject::Create("Spawned");
    spawned->transform().SetPosition({20, 5});
    spawned->AddComponent<Rigidbody2D>();
    spawned->AddComponent<BoxCollider2D>();
    other.transform().SetParent(nullptr);
    other.SetIsTrigger(false);
  };
  Steps(150);
  auto* spawned = GameObject::Find("Spawned");
  ASSERT_NE(spawned, nullptr);
  EXPECT_LT(spawned->transform().position().y, 4.0f) << "the body made inside the handler simulates";
  EXPECT_EQ(sensor->attachedRigidbody(), nullptr) << "the re-parented area left the car's body";
}

// Writes down the phases of every physics step around the trigger messages.
class StepPhases : public Component {
 public:
  static inline std::vector<std::string> log;

 protected:
  void Start() override { StartRoutine(AfterEachStep()); }
  void FixedUpdate() override { log.emplace_back("FixedUpdate"); }
  void Update() override { log.emplace_back("Update"); }

 private:
  Routine AfterEachStep() {
    for (;;) {
      co_await WaitForFixedUpdate{};
      log.emplace_back("after the step");
    }
  }
};

TEST_F(Triggers, AHandlerSeesThePosesOfThisStepAndComesBetweenTheStepAndItsWaiters) {
  StepPhases::log.clear();
  BuildFall();
  GameObject::Create("Phases")->AddComponent<StepPhases>();
  car->GetComponent<BoxCollider2D>()->SetOffset({5, 0});  // only the child area crosses the coin
  Vector2 seenPose, bodyPose;
  float seenVelocityY = 0;
  pickup->gameObject().GetComponent<TriggerLog>()->onEnter = [&](Collider2D& other) {
    StepPhases::log.emplace_back("enter");
    // The area is a child at the body's origin: its pose is the body's only
    // once this step's poses were written back, parents first.
    seenPose = other.transform().position().xy();
    bodyPose = other.attachedRigidbody()->position();
    seenVelocityY = other.attachedRigidbody()->velocity().y;
  };
  Steps(150);
  ASSERT_EQ(Count(TriggerLog::lines, "Coin enter Area"), 1) << testing::PrintToString(TriggerLog::lines);
  EXPECT_LT(seenVelocityY, -1.0f) << "the car was falling, so a stale pose would show";
  EXPECT_NEAR(seenPose.x, bodyPose.x, 1e-5f);
  EXPECT_NEAR(seenPose.y, bodyPose.y, 1e-5f) << "the handler read the pose of the step before";

  const auto& log = StepPhases::log;
  const auto enter = std::find(log.begin(), log.end(), "enter");
  ASSERT_NE(enter, log.end());
  ASSERT_TRUE(enter - log.begin() >= 1 && log.end() - enter >= 3) << testing::PrintToString(log);
  EXPECT_EQ(*(enter - 1), "FixedUpdate") << "every FixedUpdate of the step runs before its messages";
  EXPECT_EQ(*(enter + 1), "after the step") << "routines waiting for the step resume after its messages";
  EXPECT_EQ(*(enter + 2), "Update");
}

// Two solid fixtures side by side reach the coin in the same step.
class TwoFixtures : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoFixtures, AHandlerThatSwitchesThePickupOffCountsItOnce) {
  const bool switchOff = GetParam();
  std::vector<int64_t> enterSteps;
  Build([&] {
    auto* body = GameObject::Create("Car");
    body->transform().SetPosition({0, 3});
    body->AddComponent<Rigidbody2D>();
    body->AddComponent<BoxCollider2D>()->SetOffset({-0.1f, 0});
    body->AddComponent<BoxCollider2D>()->SetOffset({0.1f, 0});
    body->AddComponent<TriggerLog>()->onEnter = [&enterSteps, switchOff](Collider2D& other) {
      enterSteps.push_back(Time::fixedStepCount());
      if (switchOff) other.SetEnabled(false);
    };
    auto* coin = GameObject::Create("Coin");
    coin->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    coin->AddComponent<TriggerLog>();
  });
  Steps(100);
  if (!switchOff) {
    ASSERT_EQ(enterSteps.size(), 2u);
    EXPECT_EQ(enterSteps[0], enterSteps[1]) << "both fixtures touch in the same step";
    EXPECT_EQ(Count(TriggerLog::lines, "Coin enter Car"), 2);
    return;
  }
  EXPECT_EQ(enterSteps.size(), 1u) << "the second enter of that step found the coin switched off";
  EXPECT_LE(Count(TriggerLog::lines, "Coin enter Car"), 1);
  EXPECT_EQ(Count(TriggerLog::lines, "Car exit Coin"), 0) << "a disabled collider sends no exit";
}

INSTANTIATE_TEST_SUITE_P(Triggers, TwoFixtures, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SwitchedOffByHandler" : "LeftOn"; });

TEST_F(Triggers, AHandlerThatDestroysThePickupIsSafeAndCountsItOnce) {
  int counted = 0;
  Build([&] {
    auto* body = GameObject::Create("Car");
    body->transform().SetPosition({0, 3});
    body->AddComponent<Rigidbody2D>();
    body->AddComponent<BoxCollider2D>()->SetOffset({-0.1f, 0});
    body->AddComponent<BoxCollider2D>()->SetOffset({0.1f, 0});
    body->AddComponent<TriggerLog>()->onEnter = [&counted](Collider2D& other) {
      ++counted;
      Destroy(&other.gameObject());
    };
    auto* coin = GameObject::Create("Coin");
    coin->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
  });
  Steps(100);
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(GameObject::Find("Coin"), nullptr);
}

TEST_F(Triggers, ADisabledColliderGetsNoMessagesAndEnablingItAgainDoes) {
  BuildFall();
  car->GetComponent<BoxCollider2D>()->SetOffset({5, 0});
  pickup->SetEnabled(false);
  EXPECT_EQ(pickup->shapeCount(), 0);
  Steps(150);
  EXPECT_TRUE(TriggerLog::lines.empty()) << testing::PrintToString(TriggerLog::lines);
  // Lift the car back above the coin and switch the coin on: messages again.
  car->SetVelocity({0, 0});
  car->SetPosition({0, 3});
  pickup->SetEnabled(true);
  EXPECT_EQ(pickup->shapeCount(), 1);
  Steps(150);
  EXPECT_EQ(Count(TriggerLog::lines, "Coin enter Area"), 1);
}

TEST_F(Triggers, ReshapingAnOverlappingTriggerKeepsEnterAndExitPaired) {
  BuildFall();
  car->GetComponent<BoxCollider2D>()->SetOffset({5, 0});
  car->SetGravityScale(0);
  car->SetPosition({0, 0.2f});  // the area sits inside the coin
  Steps(2);
  EXPECT_EQ(Count(TriggerLog::lines, "Area enter Coin"), 1);
  sensor->SetRadius(0.35f);  // rebuilt: Box2D ends the old contact and begins a new one
  Steps(2);
  EXPECT_EQ(Count(TriggerLog::lines, "Area exit Coin"), 1);
  EXPECT_EQ(Count(TriggerLog::lines, "Area enter Coin"), 2);
  EXPECT_EQ(TriggerLog::lines.back(), "Coin enter Area") << "the exit came first";
  // A type change that ends the pairing for good: kinematic bodies do not see static triggers.
  car->SetBodyType(RigidbodyType2D::Kinematic);
  Steps(2);
  EXPECT_EQ(Count(TriggerLog::lines, "Area exit Coin"), 2);
}

TEST_F(Triggers, AnInactiveObjectsCollidersGetNoMessages) {
  BuildFall();
  pickup->gameObject().SetActive(false);
  Steps(150);
  EXPECT_TRUE(TriggerLog::lines.empty()) << testing::PrintToString(TriggerLog::lines);
}

TEST_F(Triggers, AKinematicBodyDoesNotSeeAStaticPickup) {
  // Box2D pairs need a dynamic body: what the vehicle must be to collect.
  BuildFall();
  car->SetBodyType(RigidbodyType2D::Kinematic);
  car->SetVelocity({0, -2});
  Steps(150);
  EXPECT_LT(car->position().y, -2.0f);
  EXPECT_TRUE(TriggerLog::lines.empty()) << testing::PrintToString(TriggerLog::lines);
}

TEST_F(Triggers, TwoBoxesLeavingAndReenteringABedAreCountedEachTime) {
  // The cargo pattern: the bed's trigger re-parents boxes in its handlers.
  Rigidbody2D* box = nullptr;
  Transform* bed = nullptr;
  Build([&] {
    MakeFlatGround();
    auto* truck = GameObject::Create("Truck");
    truck->transform().SetPosition({0, 0.25f});
    truck->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    truck->AddComponent<BoxCollider2D>()->SetSize({4, 0.5f});
    auto* bedObject = GameObject::Create("Bed", &truck->transform());
    bedObject->transform().SetLocalPosition({0, 1});
    auto* area = bedObject->AddComponent<BoxCollider2D>();
    area->SetSize({4, 1.5f});
    area->SetIsTrigger(true);
    bed = &bedObject->transform();
    box = MakeBox("Box", {0, 1.5f});
  });
  struct Bed : Component {
    Transform* truck = nullptr;
    int enters = 0;
    void OnTriggerEnter2D(Collider2D& other) override {
      ++enters;
      other.transform().SetParent(&transform());
    }
    void OnTriggerExit2D(Collider2D& other) override { other.transform().SetParent(truck); }
  };
  auto* counter = bed->gameObject().AddComponent<Bed>();
  counter->truck = bed->parent();
  Steps(20);
  EXPECT_EQ(counter->enters, 1);
  EXPECT_EQ(box->transform().parent(), bed);
  // Throw the box off the bed and let it fall back.
  box->SetVelocity({0, 12});
  Steps(200);
  EXPECT_EQ(counter->enters, 2);
  EXPECT_EQ(box->transform().parent(), bed);
  EXPECT_NEAR(box->position().y, 0.75f, 0.05f) << "the box sits on the truck";
}

}  // namespace
