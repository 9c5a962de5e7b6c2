/*
 * Checks only the written form of ad network ids, by length and permitted characters; whether an
 * id exists at the network is not tested.
 */
#include "platform/adkits/id_forms.h"

#include <algorithm>

namespace engine::adkits {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Hex(char c) { return Digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// True for empty text, so callers check the length themselves.
bool AllDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), Digit); }

}  // namespace

bool IsAdmobAdUnitId(std::string_view id) {
  constexpr std::string_view prefix = "ca-app-pub-";
  // 11 + 16 + 1 + 10 = 38 characters. The size check comes first and keeps rest[16] and the substr
  // calls in range.
  if (id.size() != prefix.size() + 16 + 1 + 10 || !id.starts_with(prefix)) return false;
  const std::string_view rest = id.substr(prefix.size());
  return AllDigits(rest.substr(0, 16)) && rest[16] == '/' && AllDigits(rest.substr(17));
}

bool IsApplovinSdkKey(std::string_view key) {
  return key.size() == 86 &&
         std::all_of(key.begin(), key.end(), [](char c) { return Letter(c) || Digit(c) || c == '-' || c == '_'; });
}

bool IsApplovinAdUnitId(std::string_view id) { return id.size() == 16 && std::all_of(id.begin(), id.end(), Hex); }

// "123456" passes; "12345" is too short.
bool IsUnityGameId(std::string_view id) { return id.size() >= 6 && id.size() <= 8 && AllDigits(id); }

bool IsUnityPlacementId(std::string_view id) {
  // Underscores pass but hyphens do not, so "my_ad" is accepted and "my-ad" refused.
  return !id.empty() && id.size() <= 64 &&
         std::all_of(id.begin(), id.end(), [](char c) { return Letter(c) || Digit(c) || c == '_'; });
}

}  // namespace engine::adkits
