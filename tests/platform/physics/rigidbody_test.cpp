// Rigidbody2D settings: mass, gravity, damping, forces, moves, and the refusal
// of values Box2D would assert on.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

// Each test starts with one box of mass 0.25 at y = 10 and no ground, so it falls freely unless
// the test changes its gravity or body type.
class Bodies : public PhysicsTest {
 protected:
  Rigidbody2D* rb = nullptr;
  BoxCollider2D* box = nullptr;
  void SetUp() override {
    PhysicsTest::SetUp();
    Build([&] {
      rb = MakeBox("Box", {0, 10}, {0.5f, 0.5f});
      box = rb->GetComponent<BoxCollider2D>();
    });
  }
};

TEST_F(Bodies, MassComesFromDensityUntilPinned) {
  EXPECT_NEAR(rb->mass(), 0.25f, 1e-6f);
  EXPECT_TRUE(rb->useAutoMass());
  box->SetDensity(4);
  // Area 0.25 times density 4; the new mass is there without a step.
  EXPECT_NEAR(rb->mass(), 1.0f, 1e-6f);
  rb->SetMass(3);
  EXPECT_FALSE(rb->useAutoMass());
  EXPECT_NEAR(rb->mass(), 3.0f, 1e-6f);
  // More shape keeps the pinned mass.
  rb->gameObject().AddComponent<CircleCollider2D>()->SetOffset({0, 1});
  EXPECT_NEAR(rb->mass(), 3.0f, 1e-6f);
  rb->SetUseAutoMass(true);
  // Back to the sum over the shapes: 1.0 for the box at density 4, plus a circle of radius 0.5 at
  // density 1, about 0.785.
  EXPECT_NEAR(rb->mass(), 1.0f + 3.14159265f * 0.25f, 1e-4f);
}

TEST_F(Bodies, TriggerAreasWeighNothing) {
  auto* area = rb->gameObject().AddComponent<BoxCollider2D>();
  area->SetSize({4, 4});
  area->SetIsTrigger(true);
  EXPECT_NEAR(rb->mass(), 0.25f, 1e-6f);
  // Turning the trigger into a solid shape must recompute the mass: 4 * 4 adds 16.
  area->SetIsTrigger(false);
  EXPECT_NEAR(rb->mass(), 0.25f + 16, 1e-4f);
}

TEST_F(Bodies, AnImpulseGivesMomentumAndAForceActsForOneStep) {
  rb->SetGravityScale(0);
  rb->AddForce({0.5f, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f) << "impulse / mass, at once";
  rb->SetVelocity({0, 0});
  rb->AddForce({25, 0});
  Steps(1);
  // 25 / 0.25 is an acceleration of 100, and one step of 0.02 s makes that a speed of 2. Had the
  // force stayed, the second step would reach 4.
  EXPECT_NEAR(rb->velocity().x, 25 / 0.25f * 0.02f, 1e-4f);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f) << "forces are cleared after the step";
}

TEST_F(Bodies, GravityScaleAndDampingShapeTheFall) {
  rb->SetGravityScale(0);
  Steps(20);
  EXPECT_NEAR(rb->position().y, 10, 1e-5f);
  rb->SetGravityScale(2);
  Steps(10);
  // Ten steps are 0.2 s at twice normal gravity, about -3.92.
  EXPECT_NEAR(rb->velocity().y, -2 * 9.81f * 0.2f, 0.01f);
  rb->SetLinearDamping(5);
  Steps(50);
  // Damping 5 balances the pull at 19.62 / 5, which is again about 3.92, so the speed has to hold.
  // Without damping, the extra second would take it past 23.
  EXPECT_NEAR(rb->velocity().y, -2 * 9.81f / 5, 0.3f) << "terminal speed under damping";
}

TEST_F(Bodies, FreezeRotationKeepsTheAngleUnderATorque) {
  rb->SetGravityScale(0);
  rb->SetFreezeRotation(true);
  rb->AddTorque(5, ForceMode2D::Impulse);
  Steps(5);
  EXPECT_EQ(rb->rotation(), 0);
  rb->SetFreezeRotation(false);
  rb->AddTorque(0.01f, ForceMode2D::Impulse);
  Steps(5);
  EXPECT_GT(rb->rotation(), 0.1f) << "counter-clockwise for a positive torque";
  EXPECT_GT(rb->angularVelocity(), 0);
}

TEST_F(Bodies, MovePositionTakesAKinematicBodyThereInOneStepAndKeepsItsVelocity) {
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetVelocity({1, 0});
  // The body's own velocity would cover only 0.02 in this step, so arriving at the target is the
  // work of MovePosition, and the velocity of 1 must be back afterwards.
  rb->MovePosition({1.5f, 9});
  Steps(1);
  EXPECT_NEAR(rb->position().x, 1.5f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 9, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-6f);
  EXPECT_NEAR(rb->transform().position().x, 1.5f, 1e-4f);
}

TEST_F(Bodies, PositionAndRotationSettersTeleportBodyAndTransformTogether) {
  rb->SetPosition({-3, 2});
  rb->SetRotation(30);
  // Checked without a step in between: the setters act on body and transform at once.
  EXPECT_EQ(rb->position(), Vector2(-3, 2));
  EXPECT_NEAR(rb->transform().position().x, -3, 1e-6f);
  EXPECT_NEAR(rb->transform().rotationZ(), 30, 1e-5f);
  EXPECT_NEAR(rb->rotation(), 30, 1e-4f);
}

TEST_F(Bodies, AStaticBodyDoesNotMoveAndAKinematicOneIgnoresGravity) {
  rb->SetBodyType(RigidbodyType2D::Static);
  Steps(10);
  EXPECT_EQ(rb->position(), Vector2(0, 10));
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetVelocity({0, 1});
  Steps(10);
  // Ten steps of 0.02 s at speed 1 add 0.2, with no fall mixed in.
  EXPECT_NEAR(rb->position().y, 10.2f, 1e-4f);
}

TEST_F(Bodies, ValuesBox2DWouldAssertOnAreRefusedWithAWarning) {
  LogCapture log;
  rb->SetVelocity({NAN, 0});
  rb->SetMass(-1);
  rb->SetLinearDamping(-2);
  rb->SetGravityScale(INFINITY);
  box->SetDensity(-1);
  box->SetFriction(NAN);
  rb->SetPosition({INFINITY, 0});
  // One warning for each of the seven refused calls above.
  EXPECT_EQ(log.lines().size(), 7u);
  Steps(5);
  EXPECT_TRUE(std::isfinite(rb->position().y));
  // Still the automatic mass, so neither the refused mass nor the refused density left a trace.
  EXPECT_NEAR(rb->mass(), 0.25f, 1e-6f);
}

TEST_F(Bodies, GravityIsPerSceneWorld) {
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
  // Changes only the world of the current scene; the scene loaded below gets a world of its own.
  Physics2D::SetGravity({0, 0});
  Steps(20);
  EXPECT_NEAR(rb->position().y, 10, 1e-5f);
  SceneManager::Register(1, "Other", [] {});
  SceneManager::LoadScene(1);
  Steps(1);
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f)) << "a new scene starts with the default";
}

}  // namespace
