// The terrain chain: solid below, bodies land on top of it from any height the
// game produces, and its side follows the direction of its points.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

struct LandingCase {
  const char* name;
  float dropHeight;  // of the shape's bottom above the ground
  int shape;         // 0 box, 1 circle, 2 polygon
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class Landing : public PhysicsTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, ComesToRestOnTopOfTheChain) {
  const LandingCase& c = GetParam();
  Rigidbody2D* rb = nullptr;
  Build([&] {
    // Hills: the piece under the drop is flat, so the resting height is known.
    MakeGround({{-20, 3}, {-8, 0}, {8, 0}, {20, 4}});
    auto* go = GameObject::Create("Falling");
    go->transform().SetPosition({0.3f, c.dropHeight + 0.25f});
    rb = go->AddComponent<Rigidbody2D>();
    if (c.shape == 0) go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    if (c.shape == 1) go->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    if (c.shape == 2)
      go->AddComponent<PolygonCollider2D>()->SetPoints(
          {{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}});
  });
  float lowest = 1e9f;
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    lowest = std::min(lowest, rb->position().y);
  }
  EXPECT_NEAR(rb->position().y, 0.25f, 0.03f) << "resting on top";
  EXPECT_GT(lowest, 0.15f) << "never sank through the line";
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  EXPECT_NEAR(rb->transform().position().y, rb->position().y, 1e-5f) << "the pose reached the transform";
}

INSTANTIATE_TEST_SUITE_P(Terrain, Landing,
                         ::testing::Values(LandingCase{"BoxFromHalfAMetre", 0.5f, 0},
                                           LandingCase{"BoxFromTwoMetres", 2.0f, 0},
                                           LandingCase{"CircleFromTwoMetres", 2.0f, 1},
                                           LandingCase{"PolygonFromTwoMetres", 2.0f, 2},
                                           LandingCase{"SmallBoxFromTenMetres", 10.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, PointsRunningRightToLeftMakeTheUpperSideSolid) {
  // The solid side is to the right of the direction of the points: running
  // right to left, that is above the line, so a body from above falls through.
  Rigidbody2D* rb = nullptr;
  Build([&] {
    MakeGround({{10, 0}, {-10, 0}});
    rb = MakeBox("Falling", {0, 1});
  });
  Steps(100);
  EXPECT_LT(rb->position().y, -5.0f);
}

TEST_F(PhysicsTest, ABodyBelowTheGroundPassesUpThroughIt) {
  Rigidbody2D* rb = nullptr;
  Build([&] {
    MakeFlatGround();
    rb = MakeBox("Rising", {0, -1});
    rb->SetGravityScale(-1);
  });
  Steps(100);
  EXPECT_GT(rb->position().y, 2.0f);
}

TEST_F(PhysicsTest, ABoxRestsOnASlopeWithFrictionAndSlidesWithout) {
  // 20 degrees of hill: friction 0.9 holds a box, friction 0 lets it slide down.
  Rigidbody2D* held = nullptr;
  Rigidbody2D* slides = nullptr;
  const float slope = std::tan(20.0f * 3.14159265f / 180.0f);
  Build([&] {
    MakeGround({{-20, -20 * slope}, {20, 20 * slope}});
    held = MakeBox("Held", {-5, -5 * slope + 0.4f});
    held->transform().SetRotationZ(20);
    held->GetComponent<BoxCollider2D>()->SetFriction(0.9f);
    slides = MakeBox("Slides", {5, 5 * slope + 0.4f});
    slides->transform().SetRotationZ(20);
    slides->GetComponent<BoxCollider2D>()->SetFriction(0);
  });
  Steps(100);
  EXPECT_NEAR(held->position().x, -5.0f, 0.1f);
  EXPECT_LT(slides->position().x, 3.0f);
}

}  // namespace
