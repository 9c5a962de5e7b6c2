// Documents made to hurt the reader: every member of the shipped document
// swapped for each other JSON type, repeated names, texts far past their
// bound, deep nesting inside a member, numbers past what their fields hold and
// the words JSON has no numbers for. None may crash the reader, and each must
// read exactly as if the bad member were missing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ads/config/units.h"
#include "tests/framework/ads/config/config_fixture.h"

using nlohmann::json;

namespace {

// Every field of the record, in one line each, so that two reads compare whole.
std::string Dump(const Units& u) {
  std::ostringstream o;
  const auto& m = u.AdsManager;
  for (const auto* s :
       {&m.Admob.AppId, &m.Admob.BannerId, &m.Admob.InterstitialId, &m.Admob.NativeId, &m.Admob.RewardId,
        &m.Applovin.SdkKey, &m.Applovin.BannerId, &m.Applovin.InterstitialId, &m.Applovin.RewardId, &m.UnityAds.GameId,
        &m.UnityAds.BannerId, &m.UnityAds.InterstitialId, &m.UnityAds.RewardId})
    o << *s << '\n';
  const auto& a = u.Settings.Ads;
  o << a.TestAds << a.NoAdsMode << a.UseTime.Banner << a.UseTime.Interstitial << a.UseTime.Reward << '\n';
  o << a.SetTime.Banner << ' ' << a.SetTime.Interstitial << ' ' << a.SetTime.Reward << '\n';
  for (const std::string* s :
       {&a.Banner.First, &a.Banner.Backup1, &a.Banner.Backup2, &a.Interstitial.First, &a.Interstitial.Backup1,
        &a.Interstitial.Backup2, &a.Reward.First, &a.Reward.Backup1, &a.Reward.Backup2})
    o << *s << '\n';
  const auto& h = u.Settings.HpkAdmob;
  for (const auto* s : {&h.HPK1, &h.HPK2, &h.HPK3, &h.HPK4, &h.HPK5}) o << *s << '\n';
  const auto& c = u.Settings.CrossPromote;
  o << u.Settings.MoreApps.Url << '\n' << c.Version << ' ' << c.Time << '\n';
  for (const auto* s : {&c.Title, &c.Short, &c.Message, &c.Icon, &c.Banner, &c.Url}) o << *s << '\n';
  return o.str();
}

std::string ReadDump(const std::string& body) {
  Units u;
  std::string why;
  EXPECT_TRUE(ReadUnits(body, u, &why)) << why;
  return Dump(u);
}

// The JSON pointers of every leaf (a member that is not an object).
void Leaves(const json& j, const std::string& at, std::vector<std::string>& out) {
  for (const auto& [name, value] : j.items()) {
    const std::string here = at + "/" + name;
    if (value.is_object()) {
      Leaves(value, here, out);
    } else {
      out.push_back(here);
    }
  }
}

TEST(HostileDocument, EveryMemberOfAnotherTypeReadsAsIfItWereMissing) {
  const json doc = json::parse(cfgtest::ExampleDocument());
  std::vector<std::string> leaves;
  Leaves(doc, "", leaves);
  ASSERT_FALSE(leaves.empty());
  const json others[] = {nullptr,
                         true,
                         false,
                         0,
                         -1,
                         4294967296LL,
                         2.5,
                         "",
                         "text",
                         json::array(),
                         json::array({1, "a"}),
                         json::object(),
                         json{{"First", "ADMOB"}}};
  for (const std::string& leaf : leaves) {
    const json::json_pointer at(leaf);
    json without = doc;
    without[at.parent_pointer()].erase(at.back());
    const std::string expected = ReadDump(without.dump());
    for (const json& other : others) {
      if (other.type() == doc[at].type()) continue;
      // A number for a number is a question of range, which the reader's own tests ask.
      if (other.is_number() && doc[at].is_number()) continue;
      json swapped = doc;
      swapped[at] = other;
      SCOPED_TRACE(leaf + " = " + other.dump());
      EXPECT_EQ(ReadDump(swapped.dump()), expected);
    }
  }
}

// Each row's document is read; `same` is how it must read.
struct HostileCase {
  const char* name;
  std::string body;
  std::string same;
};

TEST(HostileDocument, EachReadsAsItsPlainCounterpart) {
  const std::string huge(1024 * 1024, 'h');
  const std::string deep = std::string(10000, '[') + std::string(10000, ']');
  const HostileCase cases[] = {
      // The last of a repeated name wins, of whatever type it is.
      {"repeated name, last wins", R"({"Settings":{"Ads":{"TestAds":false,"TestAds":true}}})",
       R"({"Settings":{"Ads":{"TestAds":true}}})"},
      {"repeated name, last of another type", R"({"Settings":{"Ads":{"TestAds":true,"TestAds":"yes"}}})", "{}"},
      {"repeated group", R"({"Settings":{"Ads":{"TestAds":true}},"Settings":{"MoreApps":{"Url":"https://a.example"}}})",
       R"({"Settings":{"MoreApps":{"Url":"https://a.example"}}})"},
      {"a text of a mebibyte", R"({"Settings":{"CrossPromote":{"Title":")" + huge + R"("}}})", "{}"},
      {"a name of a mebibyte", R"({")" + huge + R"(":1,"Settings":{"Ads":{"NoAdsMode":true}}})",
       R"({"Settings":{"Ads":{"NoAdsMode":true}}})"},
      {"deep nesting inside a member", R"({"Settings":{"CrossPromote":{"Version":)" + deep + R"(}}})", "{}"},
      {"deep objects beside a member",
       R"({"AdsManager":{"Deep":)" + std::string(5000, '[') + std::string(5000, ']') +
           R"(},"Settings":{"Ads":{"TestAds":true}}})",
       R"({"Settings":{"Ads":{"TestAds":true}}})"},
      {"version past 64 bits", R"({"Settings":{"CrossPromote":{"Version":18446744073709551617}}})", "{}"},
      {"version at 2^63", R"({"Settings":{"CrossPromote":{"Version":9223372036854775808}}})", "{}"},
      {"time one past 32 bits", R"({"Settings":{"CrossPromote":{"Time":2147483648}}})", "{}"},
      {"minutes as NaN text", R"({"Settings":{"Ads":{"SetTime":{"Banner":"NaN","Reward":"Infinity"}}}})", "{}"},
      {"a text with a zero byte", R"({"Settings":{"CrossPromote":{"Title":"a\u0000b"}}})",
       R"({"Settings":{"CrossPromote":{"Title":"a\u0000b"}}})"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadDump(c.body), ReadDump(c.same));
  }
}

TEST(HostileDocument, WordsJsonHasNoNumbersForAreNoDocument) {
  for (const char* body :
       {R"({"Settings":{"Ads":{"SetTime":{"Banner":NaN}}}})", R"({"Settings":{"Ads":{"SetTime":{"Banner":Infinity}}}})",
        R"({"Settings":{"Ads":{"SetTime":{"Banner":-Infinity}}}})",
        R"({"Settings":{"CrossPromote":{"Version":0x10}}})"}) {
    SCOPED_TRACE(body);
    Units u;
    u.Settings.CrossPromote.Version = 9;
    std::string why;
    EXPECT_FALSE(ReadUnits(body, u, &why));
    EXPECT_EQ(why, "the body is not JSON");
    EXPECT_EQ(u.Settings.CrossPromote.Version, 9);
  }
}

}  // namespace
