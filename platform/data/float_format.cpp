// The general ("G") float text of the scripting runtime, built on std::to_chars
// so that it never depends on the C locale's decimal point.
#include <charconv>
#include <cmath>
#include <string>

#include "platform/data/number_format.h"

namespace engine {
namespace {

struct Decimal {
  std::string digits;  // significant digits, no trailing zeros, at least one
  int exponent = 0;    // value = d1.d2d3... * 10^exponent
};

// Rounds |value| (finite, non-zero) to `precision` significant digits.
Decimal Round(double magnitude, int precision) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision - 1);
  if (ec != std::errc()) return {"0", 0};
  const std::string_view text(buf, static_cast<size_t>(end - buf));
  const size_t e = text.find('e');
  Decimal d;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  // to_chars writes the exponent as e+XX / e-XXX, always with a sign.
  const std::string_view exp = text.substr(e + 2);
  int value = 0;
  std::from_chars(exp.data(), exp.data() + exp.size(), value);
  d.exponent = text[e + 1] == '-' ? -value : value;
  return d;
}

std::string Fixed(const Decimal& d) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  if (n <= d.exponent + 1) return d.digits + std::string(static_cast<size_t>(d.exponent + 1 - n), '0');
  const auto split = static_cast<size_t>(d.exponent + 1);
  return d.digits.substr(0, split) + "." + d.digits.substr(split);
}

std::string Scientific(const Decimal& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  out += d.exponent < 0 ? "E-" : "E+";
  const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

}  // namespace

std::string FormatGeneral(double value, int significant_digits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return "0";  // also -0: a sign on nothing only confuses a label
  if (significant_digits < 1) significant_digits = 1;
  if (significant_digits > 17) significant_digits = 17;
  const Decimal d = Round(std::fabs(value), significant_digits);
  const bool fixed = d.exponent > -5 && d.exponent < significant_digits;
  return (value < 0 ? "-" : "") + (fixed ? Fixed(d) : Scientific(d));
}

std::string FormatFloat(float value) { return FormatGeneral(static_cast<double>(value), 7); }

}  // namespace engine
