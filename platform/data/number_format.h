#pragma once
// Number and value text as the game shows and stores it. Everything here is
// culture-invariant: '.' is the decimal point whatever the C locale says, so a
// value written on one machine reads back on any other.
#include <string>
#include <string_view>

namespace engine {

struct NumberFormatInfo {
  // Put between groups of three digits by the "#,0" pattern.
  std::string group_separator = ",";
};

// Integer text by pattern:
//   "#,0"           digit groups of three, no decimals (1234567 -> "1,234,567")
//   "0", "D" or ""  plain decimal digits
// Negatives get a leading "-". An unknown pattern logs a warning and gives the
// plain digits, so a typo shows up in the log rather than as a blank label.
std::string FormatNumber(long long value, std::string_view pattern, const NumberFormatInfo& info);

// "#,0" with a single space between groups: the counters and price labels.
std::string FormatGrouped(long long value);

// Plain decimal digits, e.g. the gem counts.
std::string FormatInteger(long long value);

// A float as the scripting runtime prints one: up to 7 significant digits,
// trailing zeros dropped, fixed notation for decimal exponents -5 < e < 7 and
// otherwise "1.5E-05" / "1E+08" style. NaN is "NaN", infinities "Infinity" and
// "-Infinity"; negative zero prints "0".
std::string FormatFloat(float value);

// The same rules with any number of significant digits (1..17).
std::string FormatGeneral(double value, int significant_digits);

// Optional '+' or '-', then one or more ASCII digits and nothing else. Fails on
// empty text, spaces, other characters and values outside int. `out` is only
// written on success.
bool ParseInt(std::string_view text, int& out);

// "True" or "False" in any letter case, nothing else. `out` is only written on
// success.
bool ParseBool(std::string_view text, bool& out);

// The stored form of a switch: "True" or "False".
std::string FormatBool(bool value);

// ASCII letters upper-cased; every other byte (UTF-8 included) is kept as is.
std::string ToUpper(std::string_view text);

}  // namespace engine
