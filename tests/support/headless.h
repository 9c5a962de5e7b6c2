#pragma once
// A fresh run of the engine per test, stepped with a fixed frame time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/all.h"

namespace test {

constexpr double kFrame = 1.0 / 60.0;

class Headless : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void Frames(int n, double dt = kFrame);
  // Steps whole frames until `seconds` of real frame time have passed.
  static void Seconds(double seconds, double dt = kFrame);
  // Steps frames until `done` holds or `maxSeconds` pass; returns whether it held.
  static bool Until(const std::function<bool()>& done, double maxSeconds, double dt = kFrame);
  // Registers `builder` as scene `index` and makes it the running scene.
  static void StartScene(const std::function<void()>& builder, int index = 0, const std::string& name = "Test");
};

}  // namespace test
