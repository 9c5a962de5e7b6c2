/*
 * Pins the text that FormatFloat and FormatGeneral produce for floating-point values. FormatFloat
 * is held to seven significant digits, while FormatGeneral takes the number of digits as an
 * argument. In both, trailing zeros are dropped, and the decimal exponent decides between fixed
 * and scientific notation.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/data/number_format.h"

namespace engine {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(FormatFloat, SevenSignificantDigitsLikeTheRuntime) {
  // Digits are rounded first and then placed: 12345678 becomes 1234568 with exponent 7, written
  // 1.234568E+07. The exponent always carries a sign and at least two digits.
  const FloatCase cases[] = {
      {500.0f / 9.0f, "55.55556"},
      {120.0f, "120"},
      {0.1f, "0.1"},
      {0.5f, "0.5"},
      {-2.5f, "-2.5"},
      {1.0f, "1"},
      {100.5f, "100.5"},
      {123.456f, "123.456"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},  // rounds the seventh digit
      {3.14159265f, "3.141593"},
      {9999999.0f, "9999999"},  // exponent 6: still fixed
      {1234567.0f, "1234567"},
      {-1234567.0f, "-1234567"},
      {10000000.0f, "1E+07"},  // exponent 7: scientific
      {12345678.0f, "1.234568E+07"},
      {16777216.0f, "1.677722E+07"},
      {1e8f, "1E+08"},
      {-1e8f, "-1E+08"},
      {0.0001f, "0.0001"},  // exponent -4: still fixed
      {0.000123456789f, "0.0001234568"},
      {0.00001f, "1E-05"},  // exponent -5: scientific
      {1.5e-5f, "1.5E-05"},
      {-1.5e-5f, "-1.5E-05"},
      {1e-10f, "1E-10"},
      {FLT_MAX, "3.402823E+38"},
      {FLT_MIN, "1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
}

TEST(FormatFloat, SpecialValues) {
  EXPECT_EQ(FormatFloat(0.0f), "0");
  // Zero and NaN lose their sign; infinity keeps it.
  EXPECT_EQ(FormatFloat(-0.0f), "0");
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(FormatFloat(-std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(FormatFloat(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(FormatGeneral, OtherPrecisions) {
  EXPECT_EQ(FormatGeneral(0.1, 15), "0.1");
  // Exponent 17 is not below the precision of 15, so the text is scientific, with the fifteenth
  // digit rounded up from 5 to 6.
  EXPECT_EQ(FormatGeneral(123456789012345678.0, 15), "1.23456789012346E+17");
  EXPECT_EQ(FormatGeneral(1e100, 15), "1E+100");  // three exponent digits when needed
  EXPECT_EQ(FormatGeneral(2.5e-300, 15), "2.5E-300");
  // The notation has to be chosen after rounding: 99999.5 has exponent 4, which would stay fixed
  // at five digits, but rounding lifts it to 5.
  EXPECT_EQ(FormatGeneral(99999.5, 5), "1E+05");             // rounding carries into a new digit
  EXPECT_EQ(FormatGeneral(1234.5, 0), "1E+03");              // precision below 1 acts as 1
  EXPECT_EQ(FormatGeneral(0.1, 40), "0.10000000000000001");  // capped at 17 digits
}

}  // namespace
}  // namespace engine
