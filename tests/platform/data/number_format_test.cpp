/*
 * Checks the conversions between text and integers or booleans, together with ASCII upper-casing.
 * Formatting returns a string, and a pattern it doesn't know costs only a logged warning. Parsing
 * returns whether the whole text was accepted and writes its result to an output argument, which
 * must stay untouched on failure. The tests therefore preset that argument to a value that would
 * give a wrong write, or a missing one, away.
 */
#include "platform/data/number_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/core/log.h"

namespace engine {
namespace {

struct GroupCase {
  long long value;
  const char* text;
};

// LLONG_MIN is the hard row: its magnitude doesn't fit in a long long, so negating the value
// before splitting off digits would overflow.
TEST(FormatNumber, GroupsOfThreeWithSpaceSeparator) {
  const GroupCase cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1 000"},
      {1234, "1 234"},
      {12345, "12 345"},
      {123456, "123 456"},
      {1234567, "1 234 567"},
      {1000000, "1 000 000"},
      {-1, "-1"},
      {-999, "-999"},
      {-1000, "-1 000"},
      {-1234, "-1 234"},
      {-123456, "-123 456"},
      {INT_MAX, "2 147 483 647"},
      {INT_MIN, "-2 147 483 648"},
      {LLONG_MAX, "9 223 372 036 854 775 807"},
      {LLONG_MIN, "-9 223 372 036 854 775 808"},
  };
  NumberFormatInfo info;
  info.group_separator = " ";
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, "#,0", info), c.text) << c.value;
    // FormatGrouped takes no info and must match the pattern with a space as separator, not the
    // default comma.
    EXPECT_EQ(FormatGrouped(c.value), c.text) << c.value;
  }
}

TEST(FormatNumber, SeparatorIsTakenFromTheInfo) {
  NumberFormatInfo info;  // default ","
  EXPECT_EQ(FormatNumber(1234567, "#,0", info), "1,234,567");
  info.group_separator = "\xC2\xA0";  // a multi-byte separator is copied whole
  // The literal is split because a hex escape takes in every hex digit after it: written together,
  // \xA0 and 234 would be read as one number.
  EXPECT_EQ(FormatNumber(-1234567, "#,0", info),
            "-1\xC2\xA0"
            "234\xC2\xA0"
            "567");
  info.group_separator = "";
  EXPECT_EQ(FormatNumber(1234567, "#,0", info), "1234567");
}

TEST(FormatNumber, PlainPatternsAndUnknownPatternWarns) {
  const NumberFormatInfo info;
  for (const char* pattern : {"", "0", "D"}) EXPECT_EQ(FormatNumber(-1234567, pattern, info), "-1234567") << pattern;

  // Created after the plain patterns have run, so the single expected line belongs to N2. The
  // number still comes out, as plain digits.
  LogCapture log;
  EXPECT_EQ(FormatNumber(1234, "N2", info), "1234");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.ContainsText("N2"));
}

TEST(FormatInteger, PlainDigits) {
  EXPECT_EQ(FormatInteger(0), "0");
  EXPECT_EQ(FormatInteger(1234567), "1234567");
  EXPECT_EQ(FormatInteger(-42), "-42");
  EXPECT_EQ(FormatInteger(LLONG_MIN), "-9223372036854775808");
  EXPECT_EQ(FormatInteger(LLONG_MAX), "9223372036854775807");
}

// The limit applies to the value and not to the number of digits, as the row with many leading
// zeros shows.
TEST(ParseInt, AcceptsSignedDigitsWithinRange) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"+42", 42},
      {"-42", -42},
      {"007", 7},
      {"-0", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"+2147483647", INT_MAX},
      {"000000000000000000002147483647", INT_MAX},
  };
  for (const auto& c : cases) {
    int out = 12345;
    EXPECT_TRUE(ParseInt(c.text, out)) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

// The range rows miss by one on either side of int, and the longest doesn't fit in 64 bits either,
// so overflow must be caught while reading digits.
TEST(ParseInt, RejectsAnythingElseAndLeavesOutAlone) {
  const char* rejects[] = {
      "",
      "+",
      "-",
      " 1",
      "1 ",
      "1\n",
      "1a",
      "a1",
      "0x10",
      "1.0",
      "1e3",
      "--1",
      "+-1",
      "1-",
      "1,000",
      "2147483648",
      "-2147483649",
      "99999999999999999999999",
      "\xD9\xA1" /* Arabic-Indic one */,
  };
  for (const char* text : rejects) {
    int out = 12345;
    EXPECT_FALSE(ParseInt(text, out)) << '"' << text << '"';
    EXPECT_EQ(out, 12345) << text;
  }
  int out = 5;
  // The explicit length of 4 carries the text past the NUL. The literal is split because \0
  // followed by 3 would be read as a single octal escape.
  EXPECT_FALSE(ParseInt(std::string_view("12\0"
                                         "3",
                                         4),
                        out));  // an embedded NUL is not the end
}

TEST(ParseBool, CaseInsensitiveTrueFalseOnly) {
  for (const char* text : {"True", "true", "TRUE", "tRuE"}) {
    // Starts as the opposite of the expected result, so a parser that returned true without
    // writing would be caught.
    bool out = false;
    EXPECT_TRUE(ParseBool(text, out)) << text;
    EXPECT_TRUE(out) << text;
  }
  for (const char* text : {"False", "false", "FALSE", "fALSE"}) {
    bool out = true;
    EXPECT_TRUE(ParseBool(text, out)) << text;
    EXPECT_FALSE(out) << text;
  }
  // Nothing is trimmed, and neither numbers nor prefixes of the words count.
  for (const char* text : {"", "1", "0", "yes", "no", " True", "True ", "Tru", "Truee", "Falsey", "T"}) {
    bool out = true;
    EXPECT_FALSE(ParseBool(text, out)) << '"' << text << '"';
    EXPECT_TRUE(out) << text;
  }
}

TEST(FormatBool, ReadsBackThroughParseBool) {
  EXPECT_EQ(FormatBool(true), "True");
  EXPECT_EQ(FormatBool(false), "False");
  for (bool v : {true, false}) {
    bool out = !v;
    ASSERT_TRUE(ParseBool(FormatBool(v), out));
    EXPECT_EQ(out, v);
  }
}

TEST(ToUpper, OnlyAsciiLettersChange) {
  EXPECT_EQ(ToUpper(""), "");
  EXPECT_EQ(ToUpper("abcXYZ09_"), "ABCXYZ09_");
  EXPECT_EQ(ToUpper("`az{@AZ["), "`AZ{@AZ[");      // the neighbours of the letter ranges stay
  // Changing bytes above 0x7F one at a time could break a multi-byte character, so the a-umlaut
  // stays in lower case.
  EXPECT_EQ(ToUpper("b\xC3\xA4r"), "B\xC3\xA4R");  // UTF-8 bytes are left intact
}

}  // namespace
}  // namespace engine
