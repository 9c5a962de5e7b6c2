#pragma once
// A fresh run of the whole game in this process: every scene registered, the
// standard input hooks, an empty store.
#include <optional>
#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace test {

class GameRun : public Headless {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts scene `scene` the way the executable does.
  static void StartGame(int scene = 0);
  // Lets the autopilot play: its result lines are collected in `reports`.
  void EnableAutopilot(bool quitAfterLevel);
  // Steps frames until the run asks to quit or `maxSeconds` of game time pass.
  static bool RunUntilQuit(double maxSeconds);

  // Presses and releases the button named `name` through pointer events.
  static bool Click(const std::string& name);
  static void Press(const std::string& name, int pointer);
  static void Release(const std::string& name, int pointer);

  std::vector<std::string> reports;
};

// Reads "key":value out of a flat JSON line.
std::optional<double> JsonNumber(const std::string& line, const std::string& key);
std::optional<bool> JsonBool(const std::string& line, const std::string& key);

}  // namespace test
