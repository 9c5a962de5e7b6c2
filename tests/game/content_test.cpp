// The game's content files: they load, they are complete, and bad data is tamed.
#include "game/content/content.h"

#include <gtest/gtest.h>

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

}  // namespace
