/*
 * Converts between calendar fields, seconds counted from 1970 and fixed-width text. Arithmetic
 * goes through the seconds count: AddSeconds turns the fields into a number, adds to it, and lets
 * FromUnix clamp and split the sum. The day conversions count years from 1 March, which puts the
 * leap day last and lets one linear formula cover the month lengths. Parsing checks the shape,
 * then the digits, then the calendar range.
 */
#include "platform/data/date_time.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Proleptic Gregorian day numbers relative to 1970-01-01. Everything is in
// 64 bits so that any int field values stay free of overflow.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  // Division truncates towards zero, so negative years are shifted first: year -1 belongs to era
  // -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, DateTime& out) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096, this
  // gives 145999 and year 399; without the final term it would be year 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
}

// Rounds down for a positive divisor. Second -1 becomes day -1 with 86399 left over, which is
// 23:59:59, where plain division would leave a negative time of day.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The caller must ensure that pos + count lies inside the text. A sign or space fails, and `out`
// is then untouched.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid() const {
  return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
         second <= 59;
}

int64_t DateTime::ToUnix() const {
  return DaysFromCivil(year, month, day) * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

DateTime DateTime::FromUnix(int64_t seconds) {
  const int64_t lo = Min().ToUnix();
  const int64_t hi = Max().ToUnix();
  if (seconds < lo) seconds = lo;
  if (seconds > hi) seconds = hi;
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t rest = seconds - days * 86400;
  DateTime out;
  CivilFromDays(days, out);
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest % 3600 / 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

DateTime DateTime::AddSeconds(double seconds) const {
  if (std::isnan(seconds)) return *this;
  // Anything past the whole calendar's span clamps anyway; bounding it first
  // keeps the conversion to an integer defined.
  const double span = static_cast<double>(Max().ToUnix() - Min().ToUnix());
  if (seconds > span) seconds = span;
  if (seconds < -span) seconds = -span;
  // Halves round away from zero: 0.5 adds a second and -0.5 takes one off.
  return FromUnix(ToUnix() + std::llround(seconds));
}

std::string DateTime::ToString() const {
  // Six ints of up to 11 characters, five separators and the terminator need 72 bytes, so even
  // invalid fields fit.
  char buf[96];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // MM/dd/yyyy HH:mm:ss
  if (text.size() != 19) return std::nullopt;
  if (text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
  DateTime t;
  if (!ReadDigits(text, 0, 2, t.month) || !ReadDigits(text, 3, 2, t.day) || !ReadDigits(text, 6, 4, t.year) ||
      !ReadDigits(text, 11, 2, t.hour) || !ReadDigits(text, 14, 2, t.minute) || !ReadDigits(text, 17, 2, t.second))
    return std::nullopt;
  // Digits alone would let 02/30 or hour 24 through.
  if (!t.IsValid()) return std::nullopt;
  return t;
}

DateTime DateTime::Now() { return Clock::Now(); }

double SecondsBetween(const DateTime& from, const DateTime& to) {
  return static_cast<double>(to.ToUnix() - from.ToUnix());
}

}  // namespace engine
