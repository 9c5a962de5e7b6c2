// Every level can be finished: the autopilot drives each one with the default
// vehicle and brings at least one crate over the finish line. A level that
// cannot be finished is a content fault.
#include <gtest/gtest.h>

#include "game/content/content.h"
#include "tests/game/game_fixture.h"

namespace {

class EveryLevel : public test::GameRun, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, IsFinishedByTheAutopilotWithCargoOnBoard) {
  const int level = GetParam();
  EnableAutopilot(true);
  StartGame(level);
  ASSERT_TRUE(RunUntilQuit(400)) << "level " << level << " never ended";
  ASSERT_EQ(reports.size(), 1u);
  const std::string& line = reports[0];
  EXPECT_EQ(test::JsonNumber(line, "level"), level);
  EXPECT_EQ(test::JsonBool(line, "finished"), true) << line;
  EXPECT_GE(test::JsonNumber(line, "boxes").value_or(0), 1) << line;
  RecordProperty("result", line);
  std::printf("%s\n", line.c_str());
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 19));

}  // namespace
