/*
 * Turns a downloaded JSON body into a Units record, taking one named member at a time. ReadUnits
 * parses the body once, walks down the nested objects with Group, and hands each leaf to the
 * helper for its type, which writes the field only if the value passes its checks. A bad leaf
 * therefore costs that one field, while a body that is not an object fails the whole read. The
 * record is built aside and moved to the caller at the end.
 */
#include "framework/ads/config/units.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/net/web_request.h"
#include "platform/system/application.h"

using nlohmann::json;

namespace {

// Every read takes the member only when it has the field's own JSON type and
// a value the field can hold; anything else leaves the field empty, exactly as
// a missing member does.
const json* Member(const json& obj, const char* name) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(name);
  return it == obj.end() ? nullptr : &*it;
}

// Returns the shared empty object when the group is missing or is not an object, so callers can
// chain groups without null checks: with "Settings": 5, everything below it reads as absent. The
// result refers into obj or to the static, so obj must outlive it.
const json& Group(const json& obj, const char* name) {
  static const json empty = json::object();
  const json* m = Member(obj, name);
  return m && m->is_object() ? *m : empty;
}

void Text(const json& obj, const char* name, std::string& out) {
  const json* m = Member(obj, name);
  if (!m || !m->is_string()) return;
  const auto& s = m->get_ref<const std::string&>();
  // The size is in bytes, not characters: 4096 bytes are kept, 4097 leave out as it was.
  if (s.size() <= kMaxUnitsText) out = s;
}

// A link the player may be sent to: http, https or the store.
void Link(const json& obj, const char* name, std::string& out) {
  std::string s;
  Text(obj, name, s);
  // Text leaves s empty for a missing or refused value, and that case passes as empty text without
  // asking the platform.
  if (s.empty() || engine::Application::IsOpenableUrl(s)) out = s;
}

// An address the game downloads from: http or https only.
void Address(const json& obj, const char* name, std::string& out) {
  std::string s;
  Text(obj, name, s);
  if (s.empty() || engine::WebRequest::IsFetchableUrl(s)) out = s;
}

void Switch(const json& obj, const char* name, bool& out) {
  const json* m = Member(obj, name);
  if (m && m->is_boolean()) out = m->get<bool>();
}

void Minutes(const json& obj, const char* name, float& out) {
  const json* m = Member(obj, name);
  if (!m || !m->is_number()) return;
  const double v = m->get<double>();
  // The range is tested before the cast because converting a double beyond float's range is
  // undefined; 1e39 is dropped. Whole numbers such as 2 pass as well as 1.5.
  if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) out = static_cast<float>(v);
}

void Int32(const json& obj, const char* name, int& out) {
  const json* m = Member(obj, name);
  if (!m) return;
  // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
  // too, so the unsigned case comes first. 3000000000 exceeds int and is dropped; 5.0 is a float
  // and matches neither branch.
  if (m->is_number_unsigned()) {
    const auto v = m->get<uint64_t>();
    if (v <= static_cast<uint64_t>(std::numeric_limits<int>::max())) out = static_cast<int>(v);
  } else if (m->is_number_integer()) {
    const auto v = m->get<int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) out = static_cast<int>(v);
  }
}

// A template because banner, interstitial and reward are separate struct types that share only
// their member names.
template <class Order>
void ReadOrder(const json& obj, Order& o) {
  Text(obj, "First", o.First);
  Text(obj, "Backup1", o.Backup1);
  Text(obj, "Backup2", o.Backup2);
}

}  // namespace

bool ReadUnits(std::string_view body, Units& out, std::string* error) {
  const json doc = json::parse(body.begin(), body.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = doc.is_discarded() ? "the body is not JSON" : "the body is JSON but not an object";
    return false;
  }
  Units u;
  const json& ads = Group(doc, "AdsManager");
  const json& admob = Group(ads, "Admob");
  Text(admob, "AppId", u.AdsManager.Admob.AppId);
  Text(admob, "BannerId", u.AdsManager.Admob.BannerId);
  Text(admob, "InterstitialId", u.AdsManager.Admob.InterstitialId);
  Text(admob, "NativeId", u.AdsManager.Admob.NativeId);
  Text(admob, "RewardId", u.AdsManager.Admob.RewardId);
  const json& applovin = Group(ads, "Applovin");
  Text(applovin, "SdkKey", u.AdsManager.Applovin.SdkKey);
  Text(applovin, "BannerId", u.AdsManager.Applovin.BannerId);
  Text(applovin, "InterstitialId", u.AdsManager.Applovin.InterstitialId);
  Text(applovin, "RewardId", u.AdsManager.Applovin.RewardId);
  const json& unity = Group(ads, "UnityAds");
  Text(unity, "GameId", u.AdsManager.UnityAds.GameId);
  Text(unity, "BannerId", u.AdsManager.UnityAds.BannerId);
  Text(unity, "InterstitialId", u.AdsManager.UnityAds.InterstitialId);
  Text(unity, "RewardId", u.AdsManager.UnityAds.RewardId);

  const json& settings = Group(doc, "Settings");
  const json& set = Group(settings, "Ads");
  auto& a = u.Settings.Ads;
  Switch(set, "TestAds", a.TestAds);
  Switch(set, "NoAdsMode", a.NoAdsMode);
  ReadOrder(Group(set, "Banner"), a.Banner);
  ReadOrder(Group(set, "Interstitial"), a.Interstitial);
  ReadOrder(Group(set, "Reward"), a.Reward);
  const json& useTime = Group(set, "UseTime");
  Switch(useTime, "Banner", a.UseTime.Banner);
  Switch(useTime, "Interstitial", a.UseTime.Interstitial);
  Switch(useTime, "Reward", a.UseTime.Reward);
  const json& setTime = Group(set, "SetTime");
  Minutes(setTime, "Banner", a.SetTime.Banner);
  Minutes(setTime, "Interstitial", a.SetTime.Interstitial);
  Minutes(setTime, "Reward", a.SetTime.Reward);

  const json& hpk = Group(settings, "HpkAdmob");
  Text(hpk, "HPK1", u.Settings.HpkAdmob.HPK1);
  Text(hpk, "HPK2", u.Settings.HpkAdmob.HPK2);
  Text(hpk, "HPK3", u.Settings.HpkAdmob.HPK3);
  Text(hpk, "HPK4", u.Settings.HpkAdmob.HPK4);
  Text(hpk, "HPK5", u.Settings.HpkAdmob.HPK5);
  Link(Group(settings, "MoreApps"), "Url", u.Settings.MoreApps.Url);

  const json& promo = Group(settings, "CrossPromote");
  auto& c = u.Settings.CrossPromote;
  Int32(promo, "Version", c.Version);
  Text(promo, "Title", c.Title);
  Text(promo, "Short", c.Short);
  Text(promo, "Message", c.Message);
  Address(promo, "Icon", c.Icon);
  Address(promo, "Banner", c.Banner);
  Link(promo, "Url", c.Url);
  Int32(promo, "Time", c.Time);

  // Replaces the whole record, so a field absent from this body ends up empty rather than keeping
  // the caller's earlier value.
  out = std::move(u);
  return true;
}
