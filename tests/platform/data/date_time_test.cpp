/*
 * Checks calendar date-times through their text form, their Unix seconds, their ordering and
 * arithmetic, and the replaceable clock. The two limits below bound the conversion tests, and
 * results beyond them are expected to clamp to Min or Max. Conversions are checked with fixed
 * instants, against the C library, and day by day over the whole calendar. The clock tests swap a
 * source shared by the whole process, so their fixture puts it back after each one.
 */
#include "platform/data/date_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

namespace engine {
namespace {

// 719162 days lie between this date and 1970, and 719162 * 86400 = 62135596800.
constexpr int64_t kMinUnix = -62135596800;  // 01/01/0001 00:00:00
// The last second before day 2932897 after 1970 begins: 2932897 * 86400 - 1.
constexpr int64_t kMaxUnix = 253402300799;  // 12/31/9999 23:59:59

TEST(DateTimeText, InvariantFormWithFixedWidths) {
  EXPECT_EQ((DateTime{2026, 12, 18, 9, 24, 17}).ToString(), "12/18/2026 09:24:17");
  EXPECT_EQ((DateTime{2026, 1, 2, 3, 4, 5}).ToString(), "01/02/2026 03:04:05");
  EXPECT_EQ(DateTime::Min().ToString(), "01/01/0001 00:00:00");
  EXPECT_EQ(DateTime::Max().ToString(), "12/31/9999 23:59:59");
}

TEST(DateTimeText, ParseReadsBackWhatToStringWrote) {
  const DateTime values[] = {
      {2026, 12, 18, 9, 24, 17}, {2024, 2, 29, 23, 59, 59}, {2000, 2, 29, 0, 0, 0},
      {1999, 12, 31, 12, 0, 0},  DateTime::Min(),           DateTime::Max(),
  };
  for (const auto& v : values) {
    const auto parsed = DateTime::Parse(v.ToString());
    ASSERT_TRUE(parsed.has_value()) << v.ToString();
    EXPECT_EQ(*parsed, v) << v.ToString();
  }
}

// Parse takes one fixed layout of 19 characters with nothing trimmed, and then checks the fields
// against the calendar. The row with the plus sign rules out reading fields with a general integer
// parser, which could take a sign as part of the number.
TEST(DateTimeText, ParseRejectsWhatItCannotRead) {
  const char* rejects[] = {
      "",
      "12/18/2026",
      "12/18/2026 09:24",
      "12/18/2026 09:24:17 ",  // trailing space
      " 12/18/2026 09:24:17",
      "12/18/2026 09:24:17Z",
      "12/18/2026 09:24:17 PM",
      "12/18/20266 09:24:17",
      "2026-12-18 09:24:17",
      "12-18-2026 09:24:17",
      "12/18/2026T09:24:17",
      "12/18/2026 09.24.17",
      "1/18/2026 09:24:17 ",  // right length, wrong layout
      "12/18/2026  9:24:17",
      "+2/18/2026 09:24:17",
      "12/18/2026 09:24:1x",
      "02/29/2023 00:00:00",  // common year
      "02/29/1900 00:00:00",  // century, not leap
      "02/30/2024 00:00:00",
      "04/31/2026 00:00:00",
      "13/01/2026 00:00:00",
      "00/01/2026 00:00:00",
      "01/00/2026 00:00:00",
      "01/32/2026 00:00:00",
      "01/01/2026 24:00:00",
      "01/01/2026 23:60:00",
      "01/01/2026 23:59:60",
      "01/01/0000 00:00:00",
  };
  for (const char* text : rejects) EXPECT_FALSE(DateTime::Parse(text).has_value()) << '"' << text << '"';
}

TEST(DateTimeUnix, KnownInstants) {
  // The negative rows need division that rounds down: -1 is day -1 with 86399 seconds left, hence
  // 23:59:59, where truncation would pick day 0. -86400 is an exact multiple and must give
  // midnight of the day before 1970.
  const struct {
    int64_t unix_seconds;
    DateTime civil;
  } cases[] = {
      {0, {1970, 1, 1, 0, 0, 0}},        {86399, {1970, 1, 1, 23, 59, 59}},   {-1, {1969, 12, 31, 23, 59, 59}},
      {-86400, {1969, 12, 31, 0, 0, 0}}, {951782400, {2000, 2, 29, 0, 0, 0}}, {1797585857, {2026, 12, 18, 9, 24, 17}},
      {kMinUnix, DateTime::Min()},       {kMaxUnix, DateTime::Max()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTime::FromUnix(c.unix_seconds), c.civil) << c.unix_seconds;
    EXPECT_EQ(c.civil.ToUnix(), c.unix_seconds) << c.civil.ToString();
  }
}

TEST(DateTimeUnix, ClampsOutsideTheCalendar) {
  EXPECT_EQ(DateTime::FromUnix(kMinUnix - 1), DateTime::Min());
  EXPECT_EQ(DateTime::FromUnix(kMaxUnix + 1), DateTime::Max());
  // The int64 extremes show that clamping comes before any arithmetic that could overflow.
  EXPECT_EQ(DateTime::FromUnix(std::numeric_limits<int64_t>::min()), DateTime::Min());
  EXPECT_EQ(DateTime::FromUnix(std::numeric_limits<int64_t>::max()), DateTime::Max());
}

// The C library's UTC conversion is an independent oracle for the calendar maths.
TEST(DateTimeUnix, AgreesWithTheCLibraryAcrossCenturies) {
  // The 3671 extra seconds are 1:01:11, so hour, minute and second all shift from one sample to
  // the next, over just under two thousand samples.
  for (int64_t s = -2208988800; s < 4102444800; s += 86400 * 37 + 3671) {  // 1900..2100, odd stride
    const std::time_t t = static_cast<std::time_t>(s);
    std::tm tm{};
    ASSERT_NE(gmtime_r(&t, &tm), nullptr);
    // The C library counts years from 1900 and months from 0.
    const DateTime expected{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    const DateTime got = DateTime::FromUnix(s);
    ASSERT_EQ(got, expected) << s;
    ASSERT_EQ(got.ToUnix(), s);
    ASSERT_TRUE(got.IsValid());
  }
}

TEST(DateTimeUnix, EveryDayOfTheCalendarRoundTrips) {
  DateTime previous = DateTime::Min();
  // Starts one day after Min because previous already holds Min. ASSERT is used inside the loop so
  // that a mistake stops at the first bad day instead of printing up to 3.6 million failures.
  for (int64_t s = kMinUnix + 86400; s <= kMaxUnix; s += 86400) {
    const DateTime d = DateTime::FromUnix(s);
    ASSERT_TRUE(d.IsValid()) << s;
    ASSERT_EQ(d.ToUnix(), s);
    ASSERT_LT(previous, d) << d.ToString();
    previous = d;
  }
  // Steps run from midnight to midnight, so the last one falls 86399 seconds before kMaxUnix. This
  // also proves the loop reached the end of the calendar.
  EXPECT_EQ(previous.ToString(), "12/31/9999 00:00:00");
}

TEST(DateTimeOrder, FollowsTheCalendar) {
  std::vector<DateTime> v = {
      {2027, 1, 1, 0, 0, 0},  {2026, 12, 31, 23, 59, 59}, {2026, 2, 1, 0, 0, 0},
      {2026, 1, 31, 0, 0, 0}, {2026, 1, 1, 0, 0, 1},      {2026, 1, 1, 0, 0, 0},
  };
  // The list is written newest first, so the sort has to reverse it. January 31 against February 1
  // fails if days are compared before months.
  std::sort(v.begin(), v.end());
  for (size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i - 1].ToUnix(), v[i].ToUnix()) << v[i].ToString();
  EXPECT_EQ((DateTime{2026, 1, 1, 0, 0, 0}), (DateTime{2026, 1, 1, 0, 0, 0}));
  EXPECT_NE((DateTime{2026, 1, 1, 0, 0, 0}), (DateTime{2026, 1, 1, 0, 0, 1}));
}

TEST(DateTimeArithmetic, AddSecondsCrossesBoundaries) {
  EXPECT_EQ((DateTime{2026, 12, 31, 23, 59, 59}).AddSeconds(1), (DateTime{2027, 1, 1, 0, 0, 0}));
  EXPECT_EQ((DateTime{2024, 3, 1, 0, 0, 0}).AddSeconds(-1), (DateTime{2024, 2, 29, 23, 59, 59}));
  EXPECT_EQ((DateTime{2023, 3, 1, 0, 0, 0}).AddSeconds(-1), (DateTime{2023, 2, 28, 23, 59, 59}));
  // 365 days make a full year in 2026 but fall one day short in 2024, which has 366.
  EXPECT_EQ((DateTime{2026, 1, 1, 0, 0, 0}).AddSeconds(365.0 * 86400), (DateTime{2027, 1, 1, 0, 0, 0}));
  EXPECT_EQ((DateTime{2024, 1, 1, 0, 0, 0}).AddSeconds(365.0 * 86400), (DateTime{2024, 12, 31, 0, 0, 0}));
}

TEST(DateTimeArithmetic, AddSecondsRoundsToWholeSeconds) {
  const DateTime base{2026, 6, 15, 12, 0, 0};
  const struct {
    double add;
    // Only the seconds field is compared, so these offsets must not go back past the minute; -0.6
    // does, and is checked on its own below. The 0.5 row rules out rounding halves to even, which
    // would give 0.
    int second;
  } cases[] = {{1.4, 1}, {1.6, 2}, {0.5, 1}, {-0.4, 0}, {0.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(base.AddSeconds(c.add).second, c.second) << c.add;
  EXPECT_EQ(base.AddSeconds(-0.6), (DateTime{2026, 6, 15, 11, 59, 59}));
}

TEST(DateTimeArithmetic, AddSecondsClampsAndIgnoresNaN) {
  const DateTime base{2026, 6, 15, 12, 0, 0};
  // NaN fails every ordered comparison, so a plain range clamp would let it through. Converting
  // NaN, an infinity or 1e300 to an integer is undefined in C++, so all of them must be dealt with
  // before the cast.
  EXPECT_EQ(base.AddSeconds(std::nan("")), base);
  EXPECT_EQ(base.AddSeconds(std::numeric_limits<double>::infinity()), DateTime::Max());
  EXPECT_EQ(base.AddSeconds(-std::numeric_limits<double>::infinity()), DateTime::Min());
  EXPECT_EQ(base.AddSeconds(1e300), DateTime::Max());
  EXPECT_EQ(DateTime::Max().AddSeconds(1), DateTime::Max());
  EXPECT_EQ(DateTime::Min().AddSeconds(-1), DateTime::Min());
}

TEST(DateTimeArithmetic, SecondsBetweenIsSigned) {
  const DateTime a{2026, 12, 18, 9, 24, 17};
  // The result is the second argument minus the first.
  EXPECT_EQ(SecondsBetween(a, a.AddSeconds(30)), 30.0);
  EXPECT_EQ(SecondsBetween(a.AddSeconds(30), a), -30.0);
  EXPECT_EQ(SecondsBetween(a, a), 0.0);
  // Two days rather than one, because February 29 lies between.
  EXPECT_EQ(SecondsBetween(DateTime{2024, 2, 28, 12, 0, 0}, DateTime{2024, 3, 1, 12, 0, 0}), 2.0 * 86400);
  // The span of 315537897599 seconds is far below 2^53, so a double holds it exactly.
  EXPECT_EQ(SecondsBetween(DateTime::Min(), DateTime::Max()), static_cast<double>(kMaxUnix - kMinUnix));
}

TEST(DateTimeValidity, LeapYearsAndMonthLengths) {
  // Years divisible by 4 are leap years, except centuries not divisible by 400: hence 2000 is one
  // and 1900 is not.
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2023));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2026, 4), 30);
  EXPECT_EQ(DateTime::DaysInMonth(2026, 12), 31);
  // A month outside 1 to 12 gives 0 days.
  EXPECT_EQ(DateTime::DaysInMonth(2026, 0), 0);
  EXPECT_EQ(DateTime::DaysInMonth(2026, 13), 0);
  // Brace initialisation accepts any numbers, so IsValid is what tells a real date from a mere set
  // of fields.
  EXPECT_FALSE((DateTime{10000, 1, 1, 0, 0, 0}).IsValid());
  EXPECT_FALSE((DateTime{2026, 1, 1, -1, 0, 0}).IsValid());
}

class ClockTest : public ::testing::Test {
 protected:
  // Runs even when a test fails, so a replaced clock can't leak into later tests or outlive the
  // local variable its callback refers to.
  void TearDown() override { Clock::ResetForTest(); }
};

TEST_F(ClockTest, TestClockDrivesNow) {
  DateTime now{2026, 12, 18, 9, 24, 17};
  // Captures by reference, so assigning to now moves the clock without installing a new callback.
  Clock::SetForTest([&now] { return now; });
  EXPECT_EQ(DateTime::Now(), now);
  now = now.AddSeconds(61);
  EXPECT_EQ(Clock::Now(), (DateTime{2026, 12, 18, 9, 25, 18}));
}

TEST_F(ClockTest, ResetReturnsToTheLocalWallClock) {
  // Setting year 1 first makes a reset that does nothing fail the two-second check below.
  Clock::SetForTest([] { return DateTime::Min(); });
  Clock::ResetForTest();
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ASSERT_NE(localtime_r(&t, &tm), nullptr);
  // tm_sec may be 60 in a leap second, while a DateTime's seconds end at 59.
  const DateTime expected{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)};
  const DateTime now = DateTime::Now();
  EXPECT_TRUE(now.IsValid());
  // The two clock reads happen at different moments and may fall on either side of a second
  // boundary, so equality would fail now and then.
  EXPECT_LE(std::fabs(SecondsBetween(expected, now)), 2.0) << now.ToString();
}

}  // namespace
}  // namespace engine
