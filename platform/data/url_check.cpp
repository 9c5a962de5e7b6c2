/*
 * Accepts or refuses an address by its scheme, by whether something follows it, and by a scan for
 * blanks and control bytes; nothing is decoded or looked up.
 */
#include "platform/data/url_check.h"

#include <algorithm>
#include <cctype>

namespace engine::url {
namespace {

// Only the text is lowered, so `prefix` must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool NoSpaceOrControl(std::string_view url) {
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
    return u <= 0x20 || u == 0x7F;
  });
}

}  // namespace

bool IsFetchable(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else {
    return false;
  }
  // A slash directly after the scheme means the host is empty.
  if (url.size() <= rest || url[rest] == '/') return false;
  return NoSpaceOrControl(url);
}

bool IsOpenable(std::string_view url) {
  static constexpr std::string_view kSchemes[] = {"http://", "https://", "market://"};
  bool known = false;
  for (std::string_view scheme : kSchemes)
    if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) known = true;
  return known && NoSpaceOrControl(url);
}

}  // namespace engine::url
