/*
 * Turns integers and booleans into text and back by fixed ASCII rules. Formatting splits a value
 * into its sign and an unsigned magnitude, writes the digits, then adds the sign and any
 * separators. The parsers accept or refuse the text as a whole and store a result only at the end,
 * so a caller's default survives bad input.
 */
#include "platform/data/number_format.h"

#include <charconv>
#include <climits>

#include "platform/core/log.h"

namespace engine {
namespace {

// Unsigned so that the magnitude of LLONG_MIN needs no negation of a signed value.
std::string Digits(unsigned long long magnitude) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude);
  (void)ec;  // 20 digits always fit
  return std::string(buf, end);
}

unsigned long long Magnitude(long long value) {
  // Unsigned subtraction wraps, so LLONG_MIN gives 9223372036854775808, which a long long cannot
  // hold.
  return value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

std::string Grouped(long long value, std::string_view separator) {
  const std::string digits = Digits(Magnitude(value));
  std::string out;
  out.reserve(digits.size() + (digits.size() / 3) * separator.size() + 1);
  if (value < 0) out += '-';
  // The first group takes the one to three digits left over: 1234567 has lead 1 and splits into 1,
  // 234 and 567. A digit count divisible by three needs a full first group, or the text would
  // start with a separator.
  const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, lead);
  for (size_t i = lead; i < digits.size(); i += 3) {
    out += separator;
    out.append(digits, i, 3);
  }
  return out;
}

// Bytes outside A to Z pass unchanged, so comparisons do not vary with the C locale.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace

std::string FormatNumber(long long value, std::string_view pattern, const NumberFormatInfo& info) {
  if (pattern == "#,0" || pattern == "#,##0") return Grouped(value, info.group_separator);
  if (pattern.empty() || pattern == "0" || pattern == "D") return FormatInteger(value);
  Debug::LogWarning("FormatNumber: unsupported pattern \"" + std::string(pattern) + "\"");
  return FormatInteger(value);
}

std::string FormatGrouped(long long value) { return Grouped(value, " "); }

std::string FormatInteger(long long value) {
  std::string digits = Digits(Magnitude(value));
  return value < 0 ? "-" + digits : digits;
}

bool ParseInt(std::string_view text, int& out) {
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  // Covers both empty text and a lone sign.
  if (i == text.size()) return false;
  // Accumulate the magnitude in a wider type and stop as soon as it cannot fit,
  // so arbitrarily long digit runs cannot overflow.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so magnitude stays below about ten times the limit. The negative
    // limit is one higher, which lets -2147483648 through while 2147483648 fails.
    if (magnitude > limit) return false;
  }
  out = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

bool ParseBool(std::string_view text, bool& out) {
  if (EqualsIgnoreCase(text, "true")) {
    out = true;
    return true;
  }
  if (EqualsIgnoreCase(text, "false")) {
    out = false;
    return true;
  }
  return false;
}

std::string FormatBool(bool value) { return value ? "True" : "False"; }

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace engine
