#pragma once
// A local civil date and time to the second, without time zones: the wall-clock
// instants that timers store as text and compare after a restart.
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
  int year = 1;
  int month = 1;   // 1..12
  int day = 1;     // 1..days in the month
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59

  // Field order makes the member-wise order the chronological one.
  auto operator<=>(const DateTime&) const =
      default;  // NOLINT(modernize-use-nullptr): clang-tidy 14 misreads the defaulted <=>

  static constexpr int kMinYear = 1;
  static constexpr int kMaxYear = 9999;
  static DateTime Min() { return {kMinYear, 1, 1, 0, 0, 0}; }
  static DateTime Max() { return {kMaxYear, 12, 31, 23, 59, 59}; }

  // Every field within its range, the day within its month, the year 1..9999.
  bool IsValid() const;

  // Seconds since 1970-01-01 00:00:00 of the same civil calendar. Results
  // outside the years 1..9999 are clamped to Min()/Max().
  static DateTime FromUnix(int64_t seconds);
  // Defined for valid values; other field values give a number but not a
  // meaningful one.
  int64_t ToUnix() const;

  // Rounded to the nearest whole second; clamped to Min()/Max(). NaN adds nothing.
  DateTime AddSeconds(double seconds) const;

  // Invariant "MM/dd/yyyy HH:mm:ss", e.g. "12/18/2026 09:24:17".
  std::string ToString() const;
  // Reads exactly the ToString() form; anything else, including impossible
  // dates such as 02/29 of a common year, gives nullopt.
  static std::optional<DateTime> Parse(std::string_view text);

  // The current local wall-clock time (through Clock, so tests can set it).
  static DateTime Now();

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
};

// `to` minus `from`, in seconds: negative when `to` is earlier.
double SecondsBetween(const DateTime& from, const DateTime& to);

// The local wall clock. Tests replace it to drive time across "restarts".
class Clock {
 public:
  static DateTime Now();
  static void SetForTest(std::function<DateTime()> now);
  static void ResetForTest();
};

}  // namespace engine
