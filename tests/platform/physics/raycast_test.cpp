// Ray queries as the autopilot uses them: the ground ahead of the car.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/physics/physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

// The ground is flat up to x = 0, climbs to y = 2 at x = 10 and stays level after that. The coin
// is a trigger hanging at y = 3, above the slope's y = 1 at x = 5.
class Rays : public PhysicsTest {
 protected:
  Car car;
  Collider2D* coin = nullptr;
  void SetUp() override {
    PhysicsTest::SetUp();
    Build([&] {
      MakeGround({{-10, 0}, {0, 0}, {10, 2}, {20, 2}});
      car = MakeCar(0);
      auto* go = GameObject::Create("Coin");
      go->transform().SetPosition({5, 3});
      auto* c = go->AddComponent<CircleCollider2D>();
      c->SetIsTrigger(true);
      coin = c;
    });
  }
};

TEST_F(Rays, ADownwardRayFindsTheGroundWithItsUpwardNormal) {
  const RaycastHit2D hit = Physics2D::Raycast({5, 10}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "Ground");
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.x, 5, 1e-4f);
  EXPECT_NEAR(hit.point.y, 1, 0.02f) << "half way up the slope";
  EXPECT_NEAR(hit.distance, 9, 0.02f);
  // The slope runs along (10, 2), so its upward normal is about (-0.20, 0.98).
  EXPECT_LT(hit.normal.x, 0) << "the slope faces up and back";
  EXPECT_GT(hit.normal.y, 0.9f);
}

TEST_F(Rays, TriggersAreSkippedUnlessAskedFor) {
  EXPECT_EQ(Physics2D::Raycast({5, 10}, {0, -1}).collider->name(), "Ground");
  // With triggers included the coin is the nearer hit, as it hangs above the ground.
  EXPECT_EQ(Physics2D::Raycast({5, 10}, {0, -1}, Physics2D::kInfinity, true).collider, coin);
}

TEST_F(Rays, RaycastAllListsEveryHitNearestFirst) {
  std::vector<RaycastHit2D> hits;
  // Along the car from behind at axle height: back wheel, front wheel, then the slope.
  const int n = Physics2D::RaycastAll({-5, 0.45f}, {1, 0}, 20, hits);
  ASSERT_GE(n, 3);
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
  // The ray at 0.45 passes under the chassis, whose underside is at 0.7. It meets the back wheel
  // near x = -1.3, the front wheel near 0.5 and the slope at 2.25.
  EXPECT_EQ(hits[0].rigidbody, car.backWheel);
}

TEST_F(Rays, RaysSeeTheChainFromBelowTooAndEmptyRaysHitNothing) {
  const RaycastHit2D below = Physics2D::Raycast({-5, -3}, {0, 1}, 10);
  ASSERT_TRUE(below);
  EXPECT_NEAR(below.normal.y, -1, 1e-5f) << "facing the ray";
  EXPECT_FALSE(Physics2D::Raycast({5, 10}, {0, 0}));
  EXPECT_FALSE(Physics2D::Raycast({5, 10}, {0, -1}, 0));
  // Five units down from y = 10 end at y = 5, still four above the slope.
  EXPECT_FALSE(Physics2D::Raycast({5, 10}, {0, -1}, 5)) << "too short to reach";
}

TEST_F(Rays, AColliderMovedByCodeIsFoundWhereItWasMoved) {
  coin->transform().SetPosition({-5, 5});
  // No step runs between the move and the ray, so the query itself has to see the new transform.
  const RaycastHit2D hit = Physics2D::Raycast({-5, 10}, {0, -1}, Physics2D::kInfinity, true);
  EXPECT_EQ(hit.collider, coin);
}

}  // namespace
