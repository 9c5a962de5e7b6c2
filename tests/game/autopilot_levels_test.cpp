// Every level can be finished with every vehicle: the autopilot drives each
// level with each vehicle (no upgrades) and brings at least one crate over the
// finish line. A pair that cannot be finished is a content fault.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/content/content.h"
#include "game/driving/cars.h"
#include "game/driving/gas_brake.h"
#include "game/level/autopilot.h"
#include "game/level/finish.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_keys.h"
#include "platform/prefs/prefs.h"
#include "tests/game/game_fixture.h"

namespace {

class EveryLevel : public test::GameRun, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryLevel, IsFinishedByTheAutopilotWithCargoOnBoard) {
  const auto [vehicle, level] = GetParam();
  EnableAutopilot(true);
  BeginRun();
  // Owned as well as selected: a selection that is not owned falls back to
  // vehicle 1, which would quietly test the Pickup every time.
  engine::Prefs::SetInt(GameKeys::Cars(vehicle), 1);
  engine::Prefs::SetInt(GameKeys::kSelectCars, vehicle);
  engine::Engine::Start(level);
  ASSERT_TRUE(RunUntilQuit(400)) << "vehicle " << vehicle << " on level " << level << " never ended";
  ASSERT_EQ(reports.size(), 1u);
  const std::string& line = reports[0];
  EXPECT_EQ(test::JsonNumber(line, "level"), level);
  ASSERT_NE(Content().Vehicle(vehicle), nullptr);
  EXPECT_EQ(test::JsonNumber(line, "totalBox"), Content().Vehicle(vehicle)->totalBox)
      << "vehicle " << vehicle << " was not the one driven: " << line;
  EXPECT_EQ(test::JsonBool(line, "finished"), true) << "vehicle " << vehicle << ": " << line;
  EXPECT_GE(test::JsonNumber(line, "boxes").value_or(0), 1) << "vehicle " << vehicle << ": " << line;
  RecordProperty("result", line);
  std::printf("vehicle %d %s\n", vehicle, line.c_str());
}

std::vector<int> Vehicles() {
  std::vector<int> out;
  for (const VehicleDef& v : Content().vehicles) out.push_back(v.index);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel,
                         ::testing::Combine(::testing::ValuesIn(Vehicles()), ::testing::Range(1, 19)),
                         [](const auto& info) {
                           return "Vehicle" + std::to_string(std::get<0>(info.param)) + "Level" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace

namespace {

// The plainest player: the gas held from start to finish, never the brake.
// The first levels reward it with three stars; from the fourth on the rough
// ground throws crates off (or the vehicle over) at that speed, so it earns
// fewer, while the careful autopilot above keeps its cargo. That is the
// difficulty curve.
class FullGas : public test::GameRun, public ::testing::WithParamInterface<int> {};

constexpr int kFirstRoughLevel = 4;

TEST_P(FullGas, HoldsTheGasAndNeverBrakes) {
  const int level = GetParam();
  EnableAutopilot(true);
  Autopilot::fullGas = true;
  StartGame(level);
  bool braked = false, coasted = false;
  const bool ended = Until(
      [&] {
        if (engine::Engine::quitRequested()) return true;
        braked = braked || GasBrake::Brake;
        if (engine::Time::timeAsDouble() > 1 && !Finish::finish && !Cars::dead) coasted = coasted || !GasBrake::Gas;
        return false;
      },
      400);
  ASSERT_TRUE(ended) << "level " << level << " never ended";
  EXPECT_FALSE(braked);
  EXPECT_FALSE(coasted) << "the gas was let go while driving";
  ASSERT_EQ(reports.size(), 1u);
  std::printf("full gas %s\n", reports[0].c_str());
  RecordProperty("result", reports[0]);
  const double stars = test::JsonNumber(reports[0], "stars").value_or(0);
  if (level < kFirstRoughLevel)
    EXPECT_EQ(stars, 3) << "an early level should be easy: " << reports[0];
  else
    EXPECT_LT(stars, 3) << "holding the gas alone should not earn three stars here: " << reports[0];
}

INSTANTIATE_TEST_SUITE_P(Levels, FullGas, ::testing::Range(1, 19));

}  // namespace
