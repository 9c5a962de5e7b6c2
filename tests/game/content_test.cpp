// The game's content files: they load, they are complete, and bad data is tamed.
#include "game/content/content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/support/headless.h"

namespace {

TEST(Content, ShippedFilesDescribeFourVehiclesThreeStagesAndEighteenLevels) {
  const GameContent& c = Content();
  ASSERT_GE(c.vehicles.size(), 4u);
  EXPECT_EQ(c.stages.size(), 3u);
  EXPECT_EQ(c.levelCount(), 18);
  EXPECT_EQ(c.garage.size(), 4u);
  std::set<std::string> names;
  for (const auto& g : c.garage) names.insert(g.garageName);
  EXPECT_EQ(names.size(), 4u) << "garage names are key prefixes and must differ";
  for (const char* prefix : {"Cars", "Stage", "Engine Cars", "Fuel Cars", "Level", "Star Velue", "Star"})
    EXPECT_EQ(names.count(prefix), 0u) << prefix;
  for (int i = 1; i <= static_cast<int>(c.vehicles.size()); ++i) EXPECT_NE(c.Vehicle(i), nullptr) << i;
  EXPECT_TRUE(c.Vehicle(1)->free);
  for (const auto& v : c.vehicles) {
    EXPECT_GE(v.totalBox, 3);
    EXPECT_LE(v.totalBox, 6);
  }
  int levelsOnPages = 0;
  for (const auto& s : c.stages) levelsOnPages += static_cast<int>(s.levels.size());
  EXPECT_EQ(levelsOnPages, 18);
}

TEST(Content, EveryLevelFileHasAllCoinValuesGemsAndFuel) {
  for (int n = 1; n <= Content().levelCount(); ++n) {
    engine::LogCapture log;
    const LevelDef d = LoadLevel(n);
    EXPECT_TRUE(log.lines().empty()) << "level " << n << ": " << (log.lines().empty() ? "" : log.lines()[0].text);
    std::set<std::string> tags;
    for (const auto& p : d.pickups) tags.insert(p.tag);
    for (const char* t : {"Koin1", "Koin5", "Koin10", "Koin25", "Koin50", "Koin100", "Berlian", "Fuel"})
      EXPECT_EQ(tags.count(t), 1u) << "level " << n << " lacks " << t;
    EXPECT_EQ(d.stage, (n - 1) / 6 + 1);
  }
}

TEST(Content, BrokenFilesFallBackWithAnError) {
  engine::LogCapture log;
  const GameContent c = ParseContent("{ not json");
  EXPECT_EQ(c.vehicles.size(), 1u);
  EXPECT_TRUE(log.ContainsText("built-in"));
  const LevelDef d = ParseLevel("[]", 4);
  EXPECT_EQ(d.level, 4);
  EXPECT_EQ(d.terrain.amplitude, 0);
}

TEST(Content, OutOfRangeAndWrongTypedValuesAreTamed) {
  engine::LogCapture log;
  const GameContent c = ParseContent(R"({"version": 9,
    "vehicles": [{"index": 1, "priceCoins": -500, "totalBox": 99, "speedCar": "fast"}],
    "stages": [{"index": 1, "levels": [1]}], "starThresholds": [-3, 2],
    "shop": [{"useBerlian": true, "priceBerlian": -1, "valueCoins": -9}]})");
  ASSERT_EQ(c.vehicles.size(), 1u);
  EXPECT_EQ(c.vehicles[0].priceCoins, 0) << "a negative price would pay out";
  EXPECT_EQ(c.vehicles[0].totalBox, 12);
  EXPECT_EQ(c.vehicles[0].speedCar, VehicleDef{}.speedCar);
  EXPECT_EQ(c.starThresholds[0], 0);
  EXPECT_EQ(c.shop[0].priceBerlian, 0);
  EXPECT_EQ(c.shop[0].valueCoins, 0);
  EXPECT_TRUE(log.ContainsText("newer"));
  EXPECT_TRUE(log.ContainsText("wrong type"));
}

TEST(Content, TerrainIsDeterministicAndFlatAtTheStartAndFinish) {
  const LevelDef d = LoadLevel(10);
  const Terrain a(d), b(d);
  ASSERT_EQ(a.points().size(), b.points().size());
  for (size_t i = 0; i < a.points().size(); ++i) ASSERT_EQ(a.points()[i].y, b.points()[i].y);
  EXPECT_FLOAT_EQ(a.HeightAt(0), d.terrain.baseHeight);
  EXPECT_FLOAT_EQ(a.HeightAt(d.finishX), d.terrain.baseHeight);
  float highest = -1e9f, lowest = 1e9f;
  for (const auto& p : a.points()) {
    highest = std::max(highest, p.y);
    lowest = std::min(lowest, p.y);
  }
  EXPECT_GT(highest - lowest, 2.0f) << "level 10 should be hilly";
  EXPECT_LE(a.minX(), -20.0f);
  EXPECT_GE(a.maxX(), d.finishX + 20.0f);
}

// Rough ground, on a level of its own: a long road with the given hills.
LevelDef RoughLevel(float amplitude, float rough, float roughLength, float roughShare, float maxSlope) {
  LevelDef d;
  d.finishX = 600;
  d.terrain.seed = 4242;
  d.terrain.amplitude = amplitude;
  d.terrain.wavelength = 40;
  d.terrain.bumps = 0;
  d.terrain.maxSlope = maxSlope;
  d.terrain.maxKink = 4;
  d.terrain.rough = rough;
  d.terrain.roughLength = roughLength;
  d.terrain.roughShare = roughShare;
  return d;
}

// The sharpest turn of the slope between neighbouring stretches, over the
// middle of the road: how hard the ground kicks what drives over it.
float Bumpiness(const Terrain& t, const LevelDef& d) {
  const auto& p = t.points();
  float worst = 0;
  for (size_t i = 2; i < p.size(); ++i) {
    if (p[i].x < d.terrain.startFlat + 20 || p[i].x > d.finishX - 30) continue;
    const float a = (p[i - 1].y - p[i - 2].y) / (p[i - 1].x - p[i - 2].x);
    const float b = (p[i].y - p[i - 1].y) / (p[i].x - p[i - 1].x);
    worst = std::max(worst, std::fabs(b - a));
  }
  return worst;
}

float Steepest(const Terrain& t) {
  const auto& p = t.points();
  float worst = 0;
  for (size_t i = 1; i < p.size(); ++i) worst = std::max(worst, std::fabs(p[i].y - p[i - 1].y) / (p[i].x - p[i - 1].x));
  return worst;
}

// Big hills are scaled down to the level's limits; the rough ground laid over
// them must not shrink with them, or a hilly level could never shake a crate.
TEST(Terrain, RoughGroundKeepsItsBumpsHoweverHighTheHills) {
  const LevelDef flat = RoughLevel(0, 0.3f, 5, 1, 40);
  const float alone = Bumpiness(Terrain(flat), flat);
  ASSERT_GT(alone, 0.2f) << "rough ground with no hills should be bumpy";
  for (float amplitude : {2.0f, 20.0f, 50.0f}) {
    SCOPED_TRACE(amplitude);
    const LevelDef d = RoughLevel(amplitude, 0.3f, 5, 1, 40);
    EXPECT_GT(Bumpiness(Terrain(d), d), 0.8f * alone);
  }
  const LevelDef smooth = RoughLevel(20, 0, 5, 1, 40);
  EXPECT_LT(Bumpiness(Terrain(smooth), smooth), 0.1f) << "without rough ground the hills stay smooth";
}

// However rough and hilly, no stretch of the road is steeper than maxSlope:
// the hills take what the bumps leave, and bumps too steep on their own are
// lowered.
TEST(Terrain, TheRoadKeepsWithinItsSteepestSlopeBumpsIncluded) {
  struct Case {
    float amplitude, rough, roughLength, maxSlope;
  };
  const Case cases[] = {
      {2, 0.3f, 5, 30}, {20, 0.3f, 5, 30}, {50, 0.34f, 5, 42}, {20, 1.0f, 2, 20}, {8, 0, 5, 25}, {0, 1.0f, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "amplitude " << c.amplitude << " rough " << c.rough << " length "
                                      << c.roughLength << " maxSlope " << c.maxSlope);
    const LevelDef d = RoughLevel(c.amplitude, c.rough, c.roughLength, 1, c.maxSlope);
    const Terrain t(d);
    EXPECT_LE(Steepest(t), std::tan(c.maxSlope * 3.14159265f / 180) + 1e-4f);
    if (c.rough > 0) {
      EXPECT_GT(Bumpiness(t, d), 0.02f) << "the bumps were lowered, not removed";
    }
  }
}

// roughShare leaves smooth stretches between the rough ones, about its share
// of the road rough; the run-up and the run-out stay flat whatever it is.
TEST(Terrain, RoughShareLeavesSmoothStretchesBetweenTheRoughOnes) {
  for (float share : {0.0f, 0.3f, 0.6f, 1.0f}) {
    SCOPED_TRACE(share);
    const LevelDef d = RoughLevel(0, 0.3f, 5, share, 40);
    const Terrain t(d);
    int rough = 0, all = 0;
    for (const auto& p : t.points()) {
      if (p.x < d.terrain.startFlat || p.x > d.finishX + d.terrain.endFlat) {
        EXPECT_EQ(p.y, d.terrain.baseHeight) << "at " << p.x;
        continue;
      }
      if (p.x < d.terrain.startFlat + 15 || p.x > d.finishX - 25) continue;
      ++all;
      rough += std::fabs(p.y - d.terrain.baseHeight) > 1e-4f ? 1 : 0;
    }
    for (float x = d.finishX - 10; x <= t.maxX(); x += 1) EXPECT_EQ(t.HeightAt(x), d.terrain.baseHeight) << x;
    const float part = static_cast<float>(rough) / static_cast<float>(all);
    EXPECT_NEAR(part, share, 0.15f);
  }
}

}  // namespace
