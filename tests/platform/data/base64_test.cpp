/*
 * Checks Base64Encode and Base64Decode against known texts, against each other and against
 * malformed input. The encoder is pinned by fixed strings first, so the round trips can't pass
 * merely because both sides share a mistake. The decoder reports success by its return value and
 * fills a caller's vector, which these tests often hand over already filled to see that old
 * content goes.
 */
#include "platform/data/base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

struct Vector {
  const char* plain;
  const char* encoded;
};

// The test vectors published with the Base64 standard.
const Vector kStandardVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, StandardVectorsEncode) {
  for (const auto& v : kStandardVectors) EXPECT_EQ(Base64Encode(Bytes(v.plain)), v.encoded) << v.plain;
}

TEST(Base64, StandardVectorsDecode) {
  for (const auto& v : kStandardVectors) {
    // Starts with stale bytes, so a decoder that appended to the vector instead of replacing its
    // content would fail.
    std::vector<uint8_t> out{1, 2, 3};
    ASSERT_TRUE(Base64Decode(v.encoded, out)) << v.encoded;
    EXPECT_EQ(out, Bytes(v.plain)) << v.encoded;
  }
}

TEST(Base64, UsesPlusAndSlashForTheLastTwoDigits) {
  // The 24 bits split into the six-bit values 62, 63, 62, 63, which are the digits + / + /.
  const std::vector<uint8_t> high{0xFB, 0xFF, 0xBF};
  EXPECT_EQ(Base64Encode(high), "+/+/");
  std::vector<uint8_t> out;
  ASSERT_TRUE(Base64Decode("+/+/", out));
  EXPECT_EQ(out, high);
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  for (size_t len = 0; len <= all.size(); ++len) {
    // Rotate so that every length also sees different byte values at its tail.
    std::vector<uint8_t> data(all.begin() + static_cast<std::ptrdiff_t>(len % 7), all.end());
    // The min keeps resize from padding with zeros when the skipped start leaves too few bytes: at
    // len 256 the copy starts at 4 and holds 252.
    data.resize(std::min(len, data.size()));
    const std::string text = Base64Encode(data);
    ASSERT_EQ(text.size() % 4, 0u);
    // Each started group of three bytes costs four characters, so 4 bytes give (4 + 2) / 3 * 4 =
    // 8.
    ASSERT_EQ(text.size(), (data.size() + 2) / 3 * 4);
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64Decode(text, back)) << text;
    ASSERT_EQ(back, data) << "length " << data.size();
  }
}

TEST(Base64, StrictDecoderRejects) {
  const struct {
    // A std::string rather than a char pointer, so the row with the NUL byte keeps its full length
    // of four.
    std::string text;
    const char* why;
  } rejects[] = {
      {"Z", "one character"},
      {"Zg", "missing padding"},
      {"Zg=", "short padding"},
      {"Zm9vY", "length not a multiple of four"},
      {"Zg===", "extra pad"},
      {"====", "padding only"},
      {"A===", "three pads"},
      {"Zm9v====", "a whole group of padding"},
      {"Zg==Zg==", "padding in the middle"},
      {"=Zg=", "pad at the start"},
      {"Zg=a", "data after a pad"},
      {"Zh==", "non-zero bits under two pads"},
      {"Zm9=", "non-zero bits under one pad"},
      {"Zm9v\n", "line break"},
      {"Zm9v\r\nYmFy", "CRLF inside"},
      {"Zm 9", "space"},
      {"Zm9-", "URL-safe minus"},
      {"Zm9_", "URL-safe underscore"},
      {"Zm9.", "dot"},
      {std::string("Zm\0v", 4), "NUL byte"},
      {"\xC3\xA9\xC3\xA9", "non-ASCII"},
      {"\xFF\xFF\xFF\xFF", "high bytes"},
  };
  for (const auto& r : rejects) {
    // A failed decode must also clear the vector, so a caller can't mistake old or half-decoded
    // bytes for a result.
    std::vector<uint8_t> out{9, 9};
    EXPECT_FALSE(Base64Decode(r.text, out)) << r.why;
    EXPECT_TRUE(out.empty()) << r.why;
  }
}

}  // namespace
}  // namespace engine
