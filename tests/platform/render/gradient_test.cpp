// Colour ramps: keys, blending between them, clamping, and alpha keys that run
// on their own schedule.
#include "platform/render/gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Neighbouring colours of the ramp differ in one channel, so a blend is easy to read: green rises
// from red to yellow, then red falls from yellow to green.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// t serves the failure message alone, to tell which sample of a loop went wrong.
void ExpectColor(Color got, Color want, float t) {
  EXPECT_NEAR(got.r, want.r, 1e-5f) << "t=" << t;
  EXPECT_NEAR(got.g, want.g, 1e-5f) << "t=" << t;
  EXPECT_NEAR(got.b, want.b, 1e-5f) << "t=" << t;
  EXPECT_NEAR(got.a, want.a, 1e-5f) << "t=" << t;
}

// The fuel gauge's ramp: red when empty, yellow at a third, green when full.
Gradient Gauge(GradientMode mode = GradientMode::Blend) {
  // Alpha is 1 at both ends, so the tests using this ramp see colour blending alone.
  return Gradient({{kRed, 0.0f}, {kYellow, 0.3f}, {kGreen, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}}, mode);
}

struct Sample {
  float t;
  Color want;
};

TEST(Gradient, BlendsLinearlyBetweenKeysAndHoldsAtTheKeys) {
  const Gradient g = Gauge();
  // At 0.15 the ramp is halfway from 0 to 0.3, so green is 0.5. At 0.65 it is (0.65 - 0.3) / 0.7 =
  // 0.5 of the way to green, and at 0.93 it is 0.9, leaving red at 0.1.
  for (const Sample& s :
       {Sample{0.0f, kRed}, Sample{0.3f, kYellow}, Sample{1.0f, kGreen}, Sample{0.15f, {1, 0.5f, 0, 1}},
        Sample{0.65f, {0.5f, 1, 0, 1}}, Sample{0.93f, {0.1f, 1, 0, 1}}})
    ExpectColor(g.Evaluate(s.t), s.want, s.t);
}

TEST(Gradient, OutsideZeroToOneClampsToTheEnds) {
  const Gradient g = Gauge();
  // NaN fails every ordered comparison, so a plain range check could let it through; it must give
  // the start colour.
  for (float t : {-5.0f, -0.0001f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
    ExpectColor(g.Evaluate(t), kRed, t);
  for (float t : {1.0001f, 42.0f, std::numeric_limits<float>::infinity()}) ExpectColor(g.Evaluate(t), kGreen, t);
}

TEST(Gradient, FirstAndLastKeysHoldBeyondThemInsideTheRange) {
  // The two kinds of key end at different times, so each must hold its own first and last value
  // out to 0 and 1.
  const Gradient g({{kRed, 0.25f}, {kGreen, 0.75f}}, {{0.2f, 0.4f}, {0.8f, 0.6f}});
  for (float t : {0.0f, 0.1f, 0.25f}) EXPECT_NEAR(g.Evaluate(t).r, 1.0f, 1e-6f) << t;
  for (float t : {0.75f, 0.9f, 1.0f}) EXPECT_NEAR(g.Evaluate(t).g, 1.0f, 1e-6f) << t;
  EXPECT_NEAR(g.Evaluate(0.0f).a, 0.2f, 1e-6f);
  EXPECT_NEAR(g.Evaluate(1.0f).a, 0.8f, 1e-6f);
}

TEST(Gradient, AlphaKeysAreIndependentOfColourKeys) {
  // Colour keys carry alphas of their own; only the alpha keys count.
  const Gradient g({{{1, 0, 0, 0.0f}, 0.0f}, {{0, 0, 1, 0.0f}, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}, {0.0f, 1.0f}});
  ExpectColor(g.Evaluate(0.0f), {1, 0, 0, 1}, 0);
  // Colour is a quarter of the way to blue, while alpha is halfway from 1 at time 0 to 0 at time
  // 0.5.
  ExpectColor(g.Evaluate(0.25f), {0.75f, 0, 0.25f, 0.5f}, 0.25f);
  ExpectColor(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 0}, 0.5f);
  // Between two alpha keys of 0 the alpha stays 0 while the colour goes on blending.
  ExpectColor(g.Evaluate(0.75f), {0.25f, 0, 0.75f, 0}, 0.75f);
}

TEST(Gradient, KeysGivenOutOfOrderAreSorted) {
  // The alpha keys are out of order too, so both lists need sorting before a search by time can
  // work.
  const Gradient g({{kGreen, 1.0f}, {kRed, 0.0f}, {kYellow, 0.3f}}, {{1.0f, 1.0f}, {1.0f, 0.0f}});
  ASSERT_EQ(g.colorKeys().size(), 3u);
  EXPECT_EQ(g.colorKeys()[0].time, 0.0f);
  EXPECT_EQ(g.colorKeys()[2].time, 1.0f);
  ExpectColor(g.Evaluate(0.15f), {1, 0.5f, 0, 1}, 0.15f);
}

TEST(Gradient, FixedModeGivesEachStretchTheColourOfTheKeyEndingIt) {
  const Gradient g = Gauge(GradientMode::Fixed);
  // A key's colour reaches back to the key before it and includes its own time: 0.01 and 0.3 are
  // both yellow, 0.31 is already green.
  for (const Sample& s : {Sample{0.0f, kRed}, Sample{0.01f, kYellow}, Sample{0.3f, kYellow}, Sample{0.31f, kGreen},
                          Sample{1.0f, kGreen}, Sample{2.0f, kGreen}})
    ExpectColor(g.Evaluate(s.t), s.want, s.t);
}

TEST(Gradient, WithoutKeysItIsOpaqueWhite) {
  ExpectColor(Gradient{}.Evaluate(0.5f), Color::White(), 0.5f);
  const Gradient onlyColour({{kRed, 0.5f}}, {});
  ExpectColor(onlyColour.Evaluate(0.1f), kRed, 0.1f);
  // A missing kind of key falls back to white or to full alpha, and a single key holds for the
  // whole range: its 0.25 applies at 0.9 as well.
  const Gradient onlyAlpha({}, {{0.25f, 0.0f}});
  ExpectColor(onlyAlpha.Evaluate(0.9f), {1, 1, 1, 0.25f}, 0.9f);
}

}  // namespace
}  // namespace engine
