// Outlines turned into what Box2D accepts: convex pieces of at most 8 points
// covering the same area, and degenerate input refused instead of asserting.
#include "platform/physics/shape_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/platform/physics/physics_test_util.h"

using namespace engine;
using engine::detail::CleanChain;
using engine::detail::ConvexHull;
using engine::detail::DecomposeConvex;

namespace {

// Signed area by the shoelace formula: positive for counter-clockwise outlines, negative for
// clockwise ones. The modulo closes the outline from the last point to the first.
float Area(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

bool StrictlyConvexCcw(const std::vector<Vector2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    // The cross product of two neighbouring edges is positive for a left turn. Zero is refused
    // too, so three points in a line do not pass.
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) return false;
  }
  return true;
}

// Points run counter-clockwise from (r, 0). The first point is not repeated at the end.
std::vector<Vector2> Regular(int n, float r) {
  std::vector<Vector2> p;
  for (int i = 0; i < n; ++i) {
    const float t = 6.2831853f * i / n;
    p.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return p;
}

// Alternates tips at radius 1 with notches at radius 0.4, so Star(5) has ten points, five of them
// reflex corners.
std::vector<Vector2> Star(int tips) {
  std::vector<Vector2> p;
  for (int i = 0; i < 2 * tips; ++i) {
    const float t = 3.14159265f * i / tips;
    const float r = i % 2 ? 0.4f : 1.0f;
    p.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return p;
}

// The piece count is a range, because an outline such as the star can be cut in more than one
// valid way. The name becomes part of the gtest name, so it must be unique in its suite and made
// of letters and digits.
struct OutlineCase {
  const char* name;
  std::vector<Vector2> outline;
  size_t minPieces;
  size_t maxPieces;
};

void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

class Decompose : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(Decompose, PiecesAreSmallConvexAndCoverTheOutline) {
  const OutlineCase& c = GetParam();
  const auto pieces = DecomposeConvex(c.outline);
  ASSERT_GE(pieces.size(), c.minPieces);
  EXPECT_LE(pieces.size(), c.maxPieces);
  float area = 0;
  for (const auto& piece : pieces) {
    EXPECT_GE(piece.size(), 3u);
    // Eight is Box2D's usual limit on the points of a polygon.
    EXPECT_LE(piece.size(), 8u);
    EXPECT_TRUE(StrictlyConvexCcw(piece)) << testing::PrintToString(piece.size());
    area += Area(piece);
  }
  // The pieces are counter-clockwise and have positive area, while a clockwise outline has a
  // negative one, hence fabs. A lost piece makes the sum too small and an overlap makes it too
  // large.
  EXPECT_NEAR(area, std::fabs(Area(c.outline)), 1e-4f);
}

// The clockwise square must be turned round, and the repeated and in-line points must vanish, to
// give one piece each. The twelve-gon is convex but has too many points for a single piece. The L
// has one reflex corner and splits in two; the car bed has two and splits into three.
INSTANTIATE_TEST_SUITE_P(ShapeGeometry, Decompose,
                         ::testing::Values(OutlineCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
                                           OutlineCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
                                           OutlineCase{"SquareWithRepeatsAndAStraightJoint",
                                                       {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
                                                       1,
                                                       1},
                                           OutlineCase{
                                               "LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 2},
                                           OutlineCase{"ConvexTwelveGon", Regular(12, 1), 2, 3},
                                           OutlineCase{"FiveTippedStar", Star(5), 5, 6},
                                           OutlineCase{"CarBedWithWalls",
                                                       {{-1.2f, 0},
                                                        {1.2f, 0},
                                                        {1.2f, 0.6f},
                                                        {1.0f, 0.6f},
                                                        {1.0f, 0.2f},
                                                        {-1.0f, 0.2f},
                                                        {-1.0f, 0.6f},
                                                        {-1.2f, 0.6f}},
                                                       3,
                                                       3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<Vector2> outline;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

// An empty result is the refusal; callers get no partial set of pieces.
TEST_P(Refused, DegenerateOutlinesGiveNoPieces) { EXPECT_TRUE(DecomposeConvex(GetParam().outline).empty()); }

// Each outline fails in its own way. The points of AllOnePoint lie within 0.001 and weld into one.
// The bow tie's edges cross at (0.5, 0.5), and its two halves cancel to a signed area of 0.
INSTANTIATE_TEST_SUITE_P(ShapeGeometry, Refused,
                         ::testing::Values(RefusedCase{"Empty", {}}, RefusedCase{"TwoPoints", {{0, 0}, {1, 0}}},
                                           RefusedCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}}},
                                           RefusedCase{"AllOnePoint", {{1, 1}, {1, 1}, {1.001f, 1}}},
                                           RefusedCase{"BowTie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
                                           RefusedCase{"NotFinite", {{0, 0}, {1, 0}, {NAN, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeGeometry, HullWeldsNearPointsAndRefusesSlivers) {
  // The hull is made in place. (1, 0) and (1.001, 0.001) are about 0.0014 apart and become one
  // corner, and (0.5, 0.5) lies inside, which leaves four points.
  std::vector<Vector2> p{{0, 0}, {1, 0}, {1.001f, 0.001f}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
  ASSERT_TRUE(ConvexHull(p));
  EXPECT_EQ(p.size(), 4u);
  EXPECT_GT(Area(p), 0.99f);
  // The long sides are a millionth apart, so what is left has no usable area.
  std::vector<Vector2> sliver{{0, 0}, {1, 0}, {1, 0.000001f}, {0, 0.000001f}};
  EXPECT_FALSE(ConvexHull(sliver));
}

TEST(ShapeGeometry, ChainDropsPointsTooCloseToTheLastOne) {
  // (0.001, 0) is too close to (0, 0), and (1, 0.002) too close to (1, 0), so three points remain.
  std::vector<Vector2> p{{0, 0}, {0.001f, 0}, {1, 0}, {1, 0.002f}, {2, 1}};
  ASSERT_TRUE(CleanChain(p));
  EXPECT_EQ(p.size(), 3u);
  // Only one point survives here, and a chain needs at least two.
  std::vector<Vector2> one{{0, 0}, {0.001f, 0}};
  EXPECT_FALSE(CleanChain(one));
}

class Shapes : public physics_test::PhysicsTest {};

TEST_F(Shapes, AConcavePolygonColliderRestsOnItsLowestPiece) {
  Rigidbody2D* rb = nullptr;
  PolygonCollider2D* poly = nullptr;
  Build([&] {
    physics_test::MakeFlatGround();
    auto* go = GameObject::Create("Bed");
    go->transform().SetPosition({0, 1});
    rb = go->AddComponent<Rigidbody2D>();
    poly = go->AddComponent<PolygonCollider2D>();
    poly->SetPoints(
        {{-1.2f, 0}, {1.2f, 0}, {1.2f, 0.6f}, {1.0f, 0.6f}, {1.0f, 0.2f}, {-1.0f, 0.2f}, {-1.0f, 0.6f}, {-1.2f, 0.6f}});
  });
  // The floor and the two walls, as in the CarBedWithWalls case.
  EXPECT_EQ(poly->shapeCount(), 3);
  // The floor gives 2.4 * 0.2 = 0.48 and the walls 0.16, in all 0.64. Overlapping pieces would
  // make the body heavier.
  EXPECT_NEAR(rb->mass(), 2.4f * 0.2f + 2 * 0.2f * 0.4f, 1e-4f) << "area of the outline, density 1";
  // Two seconds; the fall of one unit takes about 0.45 s, and the rest is for settling.
  physics_test::PhysicsTest::Steps(100);
  // The outline's underside is at local y = 0, so the body's position is itself the gap above the
  // ground.
  EXPECT_NEAR(rb->position().y, 0.015f, 0.02f);
  EXPECT_NEAR(rb->rotation(), 0, 0.5f);
}

// The function adds one collider with an unusable shape to the object it is given.
struct BrokenCase {
  const char* name;
  std::function<void(GameObject&)> add;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class Broken : public physics_test::PhysicsTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(Broken, ADegenerateShapeWarnsAndCollidesWithNothing) {
  // Has to exist before Build, so that a warning given while the scene is built is captured too.
  LogCapture log;
  Collider2D* c = nullptr;
  Build([&] {
    auto* go = GameObject::Create("Broken");
    GetParam().add(*go);
    // Looked up by the base class, since each case adds a different kind of collider.
    c = go->GetComponent<Collider2D>();
  });
  Steps(2);
  // The component itself stays on its object; it just holds no shapes.
  EXPECT_EQ(c->shapeCount(), 0);
  EXPECT_TRUE(log.ContainsText("has no usable shape"));
}

INSTANTIATE_TEST_SUITE_P(
    ShapeGeometry, Broken,
    ::testing::Values(BrokenCase{"FlatBox",
                                 [](GameObject& go) {
                                   go.AddComponent<BoxCollider2D>()->SetSize({1, 0});
                                 }},
                      BrokenCase{"ZeroCircle",
                                 [](GameObject& go) { go.AddComponent<CircleCollider2D>()->SetRadius(0); }},
                      BrokenCase{"ZeroScale",
                                 [](GameObject& go) {
                                   // The size is left at its default here; the zero x scale alone
                                   // flattens the box.
                                   go.transform().SetLocalScale({0, 1, 1});
                                   go.AddComponent<BoxCollider2D>();
                                 }},
                      BrokenCase{"BowTiePolygon",
                                 [](GameObject& go) {
                                   // The same crossing outline as the refused BowTie case, this
                                   // time through the component.
                                   go.AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
                                 }},
                      BrokenCase{"OnePointEdge",
                                 [](GameObject& go) {
                                   // A single point makes no segment, so the chain is refused.
                                   go.AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}});
                                 }},
                      BrokenCase{"NonFiniteEdge",
                                 [](GameObject& go) {
                                   go.AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {INFINITY, 0}});
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
