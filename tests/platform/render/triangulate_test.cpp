// Ear clipping of filled shapes: the triangles must cover the outline exactly,
// for concave terrain profiles and either winding.
#include "platform/render/triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// Measures what Triangulate returns instead of comparing index lists, so a different but valid way
// of cutting ears still passes. HillProfile, Star and literal point lists supply the outlines;
// CoveredArea adds up the triangles and the tests compare that sum with SignedArea of the outline.
// TriangleArea drops the sign, so overlapping triangles add area and cannot hide each other.
// Degenerate outlines must fail with an empty list, while crossing ones only have to give whole
// triangles with valid indices.
double TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
  return std::abs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                  (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x)) /
         2;
}

double CoveredArea(const std::vector<Vector2>& pts, const std::vector<int>& tris) {
  double sum = 0;
  // The bound i + 2 keeps an incomplete last triple from being read, and an empty list sums to 0.
  // Indices are not range-checked here, so callers that doubt them must check first.
  for (size_t i = 0; i + 2 < tris.size(); i += 3)
    sum += TriangleArea(pts[static_cast<size_t>(tris[i])], pts[static_cast<size_t>(tris[i + 1])],
                        pts[static_cast<size_t>(tris[i + 2])]);
  return sum;
}

// A terrain profile as a level builds it: hills left to right, closed down to
// a baseline below the lowest point.
std::vector<Vector2> HillProfile(int samples, float step, unsigned seed) {
  // The seed fixes the random sequence, so a failing profile can be built again from its seed.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> bump(-1.5f, 1.5f);
  std::vector<Vector2> pts;
  float y = 2;
  for (int i = 0; i < samples; ++i) {
    // The height stays between 0.5 and 8, above the baseline at -5, and x grows with i, so the
    // closed outline cannot cross itself.
    y = std::clamp(y + bump(rng), 0.5f, 8.0f);
    pts.push_back({static_cast<float>(i) * step, y});
  }
  pts.push_back({static_cast<float>(samples - 1) * step, -5});
  pts.push_back({0, -5});
  return pts;
}

// A star: strongly concave, every other corner reflex.
std::vector<Vector2> Star(int spikes) {
  std::vector<Vector2> pts;
  for (int i = 0; i < spikes * 2; ++i) {
    // Corners are pi / spikes apart: twelve spikes give 24 corners, one each 15 degrees,
    // alternating between radius 3 and radius 1.
    const double a = i * 3.14159265358979 / spikes;
    const float r = i % 2 == 0 ? 3.0f : 1.0f;
    pts.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
  }
  return pts;
}

struct Shape {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  std::string name;
  std::vector<Vector2> pts;
};

// googletest finds this through Shape's namespace; without it a failure would print the parameter
// as raw bytes.
void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }

class TriangulateShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(TriangulateShapes, CoversTheAreaExactlyInBothWindings) {
  for (bool reversed : {false, true}) {
    std::vector<Vector2> pts = GetParam().pts;
    if (reversed) std::reverse(pts.begin(), pts.end());
    std::vector<int> tris;
    ASSERT_TRUE(Triangulate(pts, tris)) << (reversed ? "reversed" : "as given");
    ASSERT_EQ(tris.size() % 3, 0u);
    // Must come before CoveredArea and the winding loop, which index pts unchecked.
    for (int i : tris) ASSERT_TRUE(i >= 0 && static_cast<size_t>(i) < pts.size());
    const double area = std::abs(static_cast<double>(SignedArea(pts)));
    // The tolerance scales with the shape: the square of area 4 may be off by 4e-5.
    EXPECT_NEAR(CoveredArea(pts, tris), area, area * 1e-5) << (reversed ? "reversed" : "as given");
    // No triangle turns the other way: overlapping triangles would need one
    // to cancel the area another adds twice.
    const float sign = SignedArea(pts) > 0 ? 1.0f : -1.0f;
    for (size_t k = 0; k < tris.size(); k += 3) {
      const std::vector<Vector2> tri{pts[static_cast<size_t>(tris[k])], pts[static_cast<size_t>(tris[k + 1])],
                                     pts[static_cast<size_t>(tris[k + 2])]};
      // Strictly greater, so a zero-area sliver from collinear or repeated points fails as well as
      // a flipped triangle.
      EXPECT_GT(SignedArea(tri) * sign, 0.0f) << "triangle " << k / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, TriangulateShapes,
    ::testing::Values(
        Shape{"Square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        Shape{"LShape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
        Shape{"HillsClosedToABaseline", HillProfile(60, 0.5f, 7)}, Shape{"LongTerrain", HillProfile(1500, 0.25f, 11)},
        Shape{"StarOfTwelveSpikes", Star(12)},
        // A flat stretch and a straight baseline with extra points on it.
        Shape{"CollinearPoints", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 2}, {1.5f, 1}, {1, 1}, {0, 1}}},
        Shape{"RepeatedPointsAndClosingPoint", {{0, 0}, {0, 0}, {4, 0}, {4, 3}, {4, 3}, {2, 1}, {0, 3}, {0, 0}}},
        Shape{"CombTeeth",
              {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}),
    [](const auto& info) { return info.param.name; });

TEST(Triangulate, RandomHillProfilesAlwaysCoverTheirArea) {
  for (unsigned seed = 0; seed < 40; ++seed) {
    // Sizes run from 20 to 293 samples and steps from 0.3 to 0.5 over the 40 seeds.
    const std::vector<Vector2> pts =
        HillProfile(20 + static_cast<int>(seed) * 7, 0.3f + 0.05f * static_cast<float>(seed % 5), seed);
    std::vector<int> tris;
    ASSERT_TRUE(Triangulate(pts, tris)) << "seed " << seed;
    const double area = std::abs(static_cast<double>(SignedArea(pts)));
    EXPECT_NEAR(CoveredArea(pts, tris), area, area * 1e-5) << "seed " << seed;
  }
}

TEST(Triangulate, DegenerateOutlinesGiveNoTriangles) {
  const std::vector<std::vector<Vector2>> bad{
      {},
      {{0, 0}, {1, 1}},
      {{0, 0}, {1, 1}, {2, 2}, {3, 3}},  // all on a line
      {{1, 1}, {1, 1}, {1, 1}},
      {{0, 0}, {1, 0}, {std::nanf(""), 1}},
  };
  for (const auto& pts : bad) {
    // Filled beforehand, so the check for an empty list shows that a failed call clears old
    // contents.
    std::vector<int> tris{1, 2, 3};
    EXPECT_FALSE(Triangulate(pts, tris)) << pts.size() << " points";
    EXPECT_TRUE(tris.empty());
  }
}

TEST(Triangulate, CrossingOutlinesStillGetAnInRangeCover) {
  // Edges that cross, as a badly generated level could produce.
  const std::vector<std::vector<Vector2>> crossing{
      {{0, 0}, {3, 3}, {3, 0}, {0, 1}},
      {{0, 0}, {4, 0}, {4, 2}, {-1, 1}, {5, 1}, {0, 2}},
      Star(5),
  };
  for (std::vector<Vector2> pts : crossing) {
    // Only the star has ten points; swapping an outer corner with an inner one across the centre
    // makes its edges cross.
    if (pts.size() == 10) std::swap(pts[2], pts[7]);
    std::vector<int> tris;
    // The result is ignored because either answer is accepted for a crossing outline.
    Triangulate(pts, tris);
    EXPECT_FALSE(tris.empty());
    EXPECT_EQ(tris.size() % 3, 0u);
    for (int i : tris) EXPECT_TRUE(i >= 0 && static_cast<size_t>(i) < pts.size());
  }
}

}  // namespace
}  // namespace engine
