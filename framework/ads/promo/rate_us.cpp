#include "framework/ads/promo/rate_us.h"

#include "platform/system/application.h"

namespace {

// Package identifiers are letters, digits, dots and underscores; anything else
// is escaped so that it can only ever be the value of `id`.
std::string QueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string RateUs::StorePage(std::string_view packageName) {
  std::string base = storeAddress;
  while (!base.empty() && base.back() == '/' && !base.ends_with("://")) base.pop_back();
  return base + "/store/apps/details?id=" + QueryValue(packageName);
}

void RateUs::Awake() { PakageName = engine::Application::identifier; }

void RateUs::RateUS() { engine::Application::OpenURL(StorePage(PakageName)); }
