#pragma once
// Base64 with the standard alphabet and '=' padding, no line breaks: the form in
// which stored pictures are kept as preference-store text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const uint8_t> bytes);

// Strict: the text must be a whole number of 4-character groups of the standard
// alphabet, with '=' only as one or two final pad characters and zero unused
// bits before them. No whitespace, no URL-safe alphabet. On failure returns
// false and leaves `out` empty.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace engine
