// The configuration document's reader, the stored values under their keys,
// and the stored pictures.
#include "framework/ads/config/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/ads/config/server_image.h"
#include "framework/ads/config/server_units.h"
#include "platform/core/log.h"
#include "platform/data/base64.h"
#include "platform/prefs/prefs.h"
#include "tests/framework/ads/config/config_fixture.h"
#include "tests/support/temp_dir.h"

using nlohmann::json;

namespace {

// Parses a body that the reader is expected to accept; bodies that must be refused call ReadUnits
// directly. An ASSERT macro returns without a value and so can't be used in a function that
// returns Units, which is why this is an EXPECT. After a refusal the test is marked failed, the
// reason is printed, and the caller goes on with whatever the record then holds.
Units Read(const std::string& body) {
  Units u;
  std::string why;
  EXPECT_TRUE(ReadUnits(body, u, &why)) << why;
  return u;
}

// A member that the reader skips stays empty, false or zero, so a value other than these is proof
// enough that it was read. The exact texts are compared in the stored rows further down. A text
// member added to Units needs its address in the list here as well.
TEST(ReadUnits, TheExampleDocumentSetsEveryMember) {
  const Units u = Read(cfgtest::ExampleDocument());
  const auto& a = u.AdsManager;
  const auto& s = u.Settings;
  for (const std::string* text : {&a.Admob.AppId,
                                  &a.Admob.BannerId,
                                  &a.Admob.InterstitialId,
                                  &a.Admob.NativeId,
                                  &a.Admob.RewardId,
                                  &a.Applovin.SdkKey,
                                  &a.Applovin.BannerId,
                                  &a.Applovin.InterstitialId,
                                  &a.Applovin.RewardId,
                                  &a.UnityAds.GameId,
                                  &a.UnityAds.BannerId,
                                  &a.UnityAds.InterstitialId,
                                  &a.UnityAds.RewardId,
                                  &s.Ads.Banner.First,
                                  &s.Ads.Banner.Backup1,
                                  &s.Ads.Banner.Backup2,
                                  &s.Ads.Interstitial.First,
                                  &s.Ads.Interstitial.Backup1,
                                  &s.Ads.Interstitial.Backup2,
                                  &s.Ads.Reward.First,
                                  &s.Ads.Reward.Backup1,
                                  &s.Ads.Reward.Backup2,
                                  &s.HpkAdmob.HPK1,
                                  &s.HpkAdmob.HPK2,
                                  &s.HpkAdmob.HPK3,
                                  &s.HpkAdmob.HPK4,
                                  &s.HpkAdmob.HPK5,
                                  &s.MoreApps.Url,
                                  &s.CrossPromote.Title,
                                  &s.CrossPromote.Short,
                                  &s.CrossPromote.Message,
                                  &s.CrossPromote.Icon,
                                  &s.CrossPromote.Banner,
                                  &s.CrossPromote.Url})
    EXPECT_FALSE(text->empty());
  // Only the length is checked here, which catches a key cut short on its way in; the characters
  // themselves are compared in the "SdkKey Applovin AdsManager" row below.
  EXPECT_EQ(a.Applovin.SdkKey.size(), 86u);
  EXPECT_TRUE(s.Ads.TestAds);
  EXPECT_TRUE(s.Ads.UseTime.Banner && s.Ads.UseTime.Interstitial && s.Ads.UseTime.Reward);
  // Exact comparison holds because 2, 1.5 and 10 have exact float forms. A value such as 0.1 in
  // the example document would need EXPECT_FLOAT_EQ.
  EXPECT_EQ(s.Ads.SetTime.Banner, 2.0f);
  EXPECT_EQ(s.Ads.SetTime.Interstitial, 1.5f);
  EXPECT_EQ(s.Ads.SetTime.Reward, 10.0f);
  EXPECT_EQ(s.CrossPromote.Version, 3);
  EXPECT_EQ(s.CrossPromote.Time, 30);
  // NoAdsMode is present too (as false, or the example would show no ads).
  EXPECT_TRUE(json::parse(cfgtest::ExampleDocument())["Settings"]["Ads"]["NoAdsMode"].is_boolean());
}

// Refusal has three parts: the call returns false, a reason is given, and the caller's record is
// untouched. The bodies fail in two ways. The array, null, 42 and "text" are valid JSON but have
// the wrong root, while the empty text, the HTML page, the document cut off at "tr" and the object
// with words after it are not valid JSON at all.
TEST(ReadUnits, BodiesThatAreNotAJsonObjectAreRejectedAndLeaveTheRecordAlone) {
  for (const char* body : {"", "<html><body>Sign in to continue</body></html>", "[{\"AdsManager\": {}}]", "null", "42",
                           "\"text\"", "{\"Settings\": {\"Ads\": {\"TestAds\": tr", "{} trailing"}) {
    Units u;
    // A value put in before the call. It would be lost if the reader cleared the record before
    // knowing that the body is good.
    u.Settings.HpkAdmob.HPK1 = "kept";
    std::string why;
    EXPECT_FALSE(ReadUnits(body, u, &why)) << body;
    EXPECT_FALSE(why.empty()) << body;
    EXPECT_EQ(u.Settings.HpkAdmob.HPK1, "kept") << body;
  }
}

// The brackets balance, so the first document is valid JSON of about 400 KB. It is accepted
// because its root is an object, and the array in place of the "Settings" group counts as absent,
// which leaves TestAds false. A parser that called itself once per bracket would exhaust the stack
// and end the whole test process instead of failing one test.
TEST(ReadUnits, NestingFarDeeperThanAStackCouldRecurseIsHandled) {
  const std::string deep = "{\"Settings\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
  const Units u = Read(deep);
  EXPECT_FALSE(u.Settings.Ads.TestAds);
  Units unused;
  // The same depth without closing brackets is an incomplete document, so the reader must refuse
  // it and also let go of what it had nested so far. The reason argument is left out here, since
  // it is optional.
  EXPECT_FALSE(ReadUnits(std::string(200000, '['), unused));
}

// One bad member doesn't cost the rest of the document: each row must still be accepted by Read,
// with just that member at its empty value. The rows cover wrong types, numbers that don't fit,
// text that is too long and names in another case.
TEST(ReadUnits, AMemberOfAnotherTypeOrOutOfRangeCountsAsAbsent) {
  struct Case {
    const char* what;
    // A brace list whose elements are all pairs starting with a string becomes a JSON object,
    // hence the double braces. A list of anything else becomes an array.
    json doc;
    // A plain function pointer is enough, because the lambdas in the rows capture nothing.
    bool (*isEmpty)(const Units&);
  } cases[] = {
      {"switch as text",
       {{"Settings", {{"Ads", {{"TestAds", "true"}}}}}},
       [](const Units& u) { return !u.Settings.Ads.TestAds; }},
      {"switch as number",
       {{"Settings", {{"Ads", {{"NoAdsMode", 1}}}}}},
       [](const Units& u) { return !u.Settings.Ads.NoAdsMode; }},
      {"text as number",
       {{"AdsManager", {{"Admob", {{"BannerId", 5}}}}}},
       [](const Units& u) { return u.AdsManager.Admob.BannerId.empty(); }},
      {"text as object",
       {{"Settings", {{"HpkAdmob", {{"HPK1", {{"a", 1}}}}}}}},
       [](const Units& u) { return u.Settings.HpkAdmob.HPK1.empty(); }},
      {"minutes as text",
       {{"Settings", {{"Ads", {{"SetTime", {{"Banner", "2"}}}}}}}},
       [](const Units& u) { return u.Settings.Ads.SetTime.Banner == 0; }},
      {"minutes beyond a float",
       {{"Settings", {{"Ads", {{"SetTime", {{"Banner", 1e300}}}}}}}},
       [](const Units& u) { return u.Settings.Ads.SetTime.Banner == 0; }},
      {"version as fraction",
       {{"Settings", {{"CrossPromote", {{"Version", 2.5}}}}}},
       [](const Units& u) { return u.Settings.CrossPromote.Version == 0; }},
      {"version over 32 bits",
       {{"Settings", {{"CrossPromote", {{"Version", 4294967296LL}}}}}},
       [](const Units& u) { return u.Settings.CrossPromote.Version == 0; }},
      {"version under 32 bits",
       {{"Settings", {{"CrossPromote", {{"Version", -2147483649LL}}}}}},
       [](const Units& u) { return u.Settings.CrossPromote.Version == 0; }},
      {"time as text",
       {{"Settings", {{"CrossPromote", {{"Time", "30"}}}}}},
       [](const Units& u) { return u.Settings.CrossPromote.Time == 0; }},
      {"group as array",
       {{"Settings", {{"Ads", json::array({1, 2})}}}},
       [](const Units& u) { return !u.Settings.Ads.TestAds; }},
      {"text over 4 KiB",
       {{"Settings", {{"CrossPromote", {{"Message", std::string(4097, 'm')}}}}}},
       [](const Units& u) { return u.Settings.CrossPromote.Message.empty(); }},
      {"name in other case",
       {{"settings", {{"ads", {{"TestAds", true}}}}}},
       [](const Units& u) { return !u.Settings.Ads.TestAds; }},
  };
  // The document is turned into text and parsed again, so the rows go through the same path as a
  // downloaded body. The numbers show why a cast won't do: -2147483649 is one below the smallest
  // int and would typically wrap to 2147483647, 2.5 would become 2, and 1e300 is far above the
  // largest float, about 3.4e38. All three must read as zero.
  for (const Case& c : cases) EXPECT_TRUE(c.isEmpty(Read(c.doc.dump()))) << c.what;

  // The edges themselves are kept.
  const Units edge = Read(
      json{{"Settings",
            {{"CrossPromote", {{"Message", std::string(4096, 'm')}, {"Version", 2147483647}, {"Time", -2147483648LL}}},
             {"Ads", {{"SetTime", {{"Reward", 3}}}}}}}}
          .dump());
  // The limit is inclusive: 4096 characters are kept, while the row with 4097 above reads as
  // empty.
  EXPECT_EQ(edge.Settings.CrossPromote.Message.size(), 4096u);
  EXPECT_EQ(edge.Settings.CrossPromote.Version, 2147483647);
  // Both ends of the int range are kept, the smallest here and the largest in the line before.
  EXPECT_EQ(edge.Settings.CrossPromote.Time, -2147483648);
  // A whole number is accepted where minutes are expected, so 3 reads as 3.0. The reverse doesn't
  // hold: a fraction is refused for the version.
  EXPECT_EQ(edge.Settings.Ads.SetTime.Reward, 3.0f);
}

// Links may be http, https or market addresses, but pictures only http or https. For example, the
// market address is kept in both Url members and dropped from Icon and Banner. A right scheme
// isn't enough, as the https address with a space is dropped everywhere.
TEST(ReadUnits, OnlyWebAndStoreLinksAndOnlyWebPictureAddressesAreKept) {
  struct Case {
    std::string address;
    bool asLink;     // MoreApps.Url and CrossPromote.Url
    bool asPicture;  // CrossPromote.Icon and .Banner
  } cases[] = {
      {"https://example.com/apps", true, true},
      {"HTTP://example.com/icon.png", true, true},
      {"market://details?id=com.example.game", true, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"intent://scan/#Intent;scheme=zxing;end", false, false},
      {"ftp://example.com/icon.png", false, false},
      {"https://example.com/a b", false, false},
      {"--help", false, false},
  };
  for (const Case& c : cases) {
    // The same address goes into all four members, so one row shows the link rule and the picture
    // rule side by side.
    const json doc = {{"Settings",
                       {{"MoreApps", {{"Url", c.address}}},
                        {"CrossPromote", {{"Url", c.address}, {"Icon", c.address}, {"Banner", c.address}}}}}};
    const Units u = Read(doc.dump());
    EXPECT_EQ(u.Settings.MoreApps.Url == c.address, c.asLink) << c.address;
    EXPECT_EQ(u.Settings.CrossPromote.Url == c.address, c.asLink) << c.address;
    EXPECT_EQ(u.Settings.CrossPromote.Icon == c.address, c.asPicture) << c.address;
    EXPECT_EQ(u.Settings.CrossPromote.Banner == c.address, c.asPicture) << c.address;
  }
}

// Gives every test a store of its own in a new directory. The store is closed in TearDown, which
// runs before dir_ is destroyed, so it isn't open when its directory object goes. If the store
// can't be opened, the ASSERT keeps the test body from running.
class StoredConfiguration : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine::Prefs::Open(dir_.path())); }
  void TearDown() override { engine::Prefs::Close(); }
  test::TempDir dir_;
};

// Pins the stored form: key spelling, column type and text. Switches are stored as the strings
// "True" and "False", minutes as float, and the promotion's time as int. Keys stand exactly as
// stored, "Banner Fisrt" included; under a respelled key, values from an earlier run would no
// longer be found.
TEST_F(StoredConfiguration, AWholeDocumentIsStoredKeyByKeyWithItsTypes) {
  ServerUnits units;
  // The example document carries version 3. Storing 1 beforehand lets the last row tell "left
  // alone" from "written": a store step that touched the version would leave 3 there.
  units.settings.crossPromote.Version.set(1);
  // The address passed here becomes the start of the two picture links, which the Icon and Banner
  // link rows check.
  StoreUnits(Read(cfgtest::ExampleDocument("http://cdn.example.com")));
  cfgtest::StoreFile file(dir_.path());
  struct Row {
    const char* key;
    const char* type;
    std::string text;
  } rows[] = {
      {"BannerId Admob AdsManager", "string", "ca-app-pub-3940256099942544/6300978111"},
      {"InterstitialId Admob AdsManager", "string", "ca-app-pub-3940256099942544/1033173712"},
      {"NativeId Admob AdsManager", "string", "ca-app-pub-3940256099942544/2247696110"},
      {"RewardId Admob AdsManager", "string", "ca-app-pub-3940256099942544/5224354917"},
      {"SdkKey Applovin AdsManager", "string",
       "Zx4cVb7NmQ1wErT5yUiO9pAsDfGh3JkL6zXcVbNm2QwErTy8UiOpAs0DfGhJk4LzXc7VbNmQ1wErT5yUiO9pAs"},
      {"BannerId Applovin AdsManager", "string", "5e1a9c3f7b2d4860"},
      {"InterstitialId Applovin AdsManager", "string", "b07c3e9d1f5a2846"},
      {"RewardId Applovin AdsManager", "string", "9d4f2a6c8e1b3057"},
      {"GameId UnityAds AdsManager", "string", "4375921"},
      {"BannerId UnityAds AdsManager", "string", "Banner_Android"},
      {"InterstitialId UnityAds AdsManager", "string", "Interstitial_Android"},
      {"RewardId UnityAds AdsManager", "string", "Rewarded_Android"},
      {"TestAds server", "string", "True"},
      {"NoAdsMode server", "string", "False"},
      {"Banner Fisrt", "string", "APPLOVIN"},
      {"Banner Backup1", "string", "ADMOB"},
      {"Banner Backup2", "string", "UNITY"},
      {"Interstitial Fisrt", "string", "ADMOB"},
      {"Interstitial Backup1", "string", "UNITY"},
      {"Interstitial Backup2", "string", "APPLOVIN"},
      {"Reward Fisrt", "string", "UNITY"},
      {"Reward Backup1", "string", "ADMOB"},
      {"Reward Backup2", "string", "APPLOVIN"},
      {"useTimeBanner ads server", "string", "True"},
      {"timeBanner ads server", "float", "2.0"},
      {"useTimeInterstitial ads server", "string", "True"},
      {"timeInterstitial ads server", "float", "1.5"},
      {"useTimeReward Ads server", "string", "True"},
      {"timeReward server", "float", "10.0"},
      {"HPK1 Ads", "string", "truck"},
      {"HPK2 Ads", "string", "driving"},
      {"HPK3 Ads", "string", "cargo"},
      {"HPK4 Ads", "string", "hill climb"},
      {"HPK5 Ads", "string", "offroad"},
      {"Link MoreApps", "string", "market://search?q=pub:Corvane%20Games"},
      {"Icon link CrossPromote server", "string", "http://cdn.example.com/promo/icon.png"},
      {"Banner link CrossPromote server", "string", "http://cdn.example.com/promo/banner.png"},
      {"Title CrossPromote server", "string", "Harbour Cranes"},
      {"Short CrossPromote server", "string", "Stack the ship before the tide turns"},
      {"Message CrossPromote server", "string",
       "Lift, swing and stack containers in forty harbour levels. Free to play."},
      {"Url CrossPromote server", "string", "market://details?id=com.corvanegames.harbourcranes"},
      {"Time CrossPromote server", "int", "30"},
      // The store step leaves the campaign version to the loader.
      {"Version Promote", "int", "1"},
  };
  for (const Row& r : rows) {
    auto row = file.Row(r.key);
    // Stops at a missing key, because the next lines dereference the row.
    ASSERT_TRUE(row) << r.key;
    EXPECT_EQ(row->type, r.type) << r.key;
    EXPECT_EQ(row->text, r.text) << r.key;
  }
  // The condition "1" is true for every row, so this counts the whole table. A key stored beyond
  // those listed fails the test, and a new setting needs its row above.
  EXPECT_EQ(file.Count("1"), static_cast<int>(std::size(rows)));  // the AdMob application id is stored nowhere
  // Searches the values, not the keys, so the id would be found even as part of another value.
  EXPECT_EQ(file.Count("value LIKE '%3347511713%'"), 0);
}

// Storing replaces the whole configuration; it doesn't merge. The second document sets only the
// banner's minutes, so those become 4, while the reward's minutes go from 10 to 0, the texts
// become empty and the switch turns off.
TEST_F(StoredConfiguration, AMissingMemberOverwritesWhatAnEarlierDocumentStored) {
  StoreUnits(Read(cfgtest::ExampleDocument()));
  StoreUnits(Read(R"({"Settings": {"Ads": {"SetTime": {"Banner": 4}}, "CrossPromote": {}}})"));
  ServerUnits units;
  EXPECT_EQ(units.adsManager.admob.BannerId.get(), "");
  EXPECT_FALSE(units.settings.ads.TestAds.get());
  EXPECT_EQ(units.settings.ads.TestAds.key(), "TestAds server");
  // The fallback "?" would come back if the key were gone. "False" therefore shows that the absent
  // switch was written out, where get() alone would read false either way.
  EXPECT_EQ(engine::Prefs::GetString("TestAds server", "?"), "False");
  EXPECT_EQ(units.settings.ads.timeBanner.get(), 4.0f);
  EXPECT_EQ(units.settings.ads.timeReward.get(), 0.0f);
  EXPECT_EQ(units.settings.crossPromote.Tittle.get(), "");
  EXPECT_EQ(units.settings.crossPromote.Icon.get(), "");
  EXPECT_EQ(units.settings.crossPromote.Time.get(), 0);
  // Stored unchanged, also when it is not one of the network keys.
  StoreUnits(Read(R"({"Settings": {"Ads": {"Banner": {"First": "admob"}}}})"));
  // The accessor was made before this last store and still sees the new text, so get() reads the
  // store each time and callers need no new ServerUnits after a load.
  EXPECT_EQ(units.settings.ads.Banner.First.get(), "admob");
}

// With nothing stored, each accessor must give a usable default without any earlier write, and the
// pictures must be null.
TEST_F(StoredConfiguration, AFreshInstallationReadsEmptyFalseAndZero) {
  ServerUnits units;
  EXPECT_EQ(units.adsManager.unityAds.GameId.get(), "");
  EXPECT_FALSE(units.settings.ads.NoAdsMode.get());
  EXPECT_FALSE(units.settings.ads.useTimeReward.get());
  EXPECT_EQ(units.settings.ads.timeInterstitial.get(), 0.0f);
  EXPECT_EQ(units.settings.crossPromote.Version.get(), 0);
  EXPECT_FALSE(ServerImage::Icon.get());
  EXPECT_FALSE(ServerImage::Banner.get());
  // Switches read without regard to case.
  for (const char* text : {"True", "true", "TRUE", "tRuE"}) {
    engine::Prefs::SetString("NoAdsMode server", text);
    EXPECT_TRUE(units.settings.ads.NoAdsMode.get()) << text;
  }
  // The key held a true value just before, so false here comes from the text "yes" itself and not
  // from a missing key.
  engine::Prefs::SetString("NoAdsMode server", "yes");
  EXPECT_FALSE(units.settings.ads.NoAdsMode.get());
}

// PNG is lossless, so the pixels must come back exactly equal. The 5 by 3 size and the separate
// steps for x and y make swapped axes or a flipped picture show up; the largest values, 4 * 40 and
// 2 * 80, are both 160 and fit a byte.
TEST_F(StoredConfiguration, APictureRoundTripsAsBase64PngAndDamagedTextReadsAsNone) {
  auto picture = engine::Texture2D::Create(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      picture->SetPixel32(x, y, {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 80), 7, 255});
  ASSERT_TRUE(ServerImage::Icon.set(picture.get()));
  const std::string text = engine::Prefs::GetString("Icon Cross Promote", "");
  std::vector<uint8_t> png;
  ASSERT_TRUE(engine::Base64Decode(text, png));
  // A PNG file starts with the byte 0x89 followed by "PNG", so index 1 holds the P. This shows
  // that the stored text is an encoded picture and not raw pixels.
  EXPECT_EQ(png[1], 'P');
  auto back = ServerImage::Icon.get();
  ASSERT_TRUE(back);
  // The sizes are asserted before the loop below, which would otherwise read outside a smaller
  // picture.
  ASSERT_EQ(back->width(), 5);
  ASSERT_EQ(back->height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back->GetPixel32(x, y), picture->GetPixel32(x, y));

  // No picture keeps the stored one.
  EXPECT_FALSE(ServerImage::Icon.set(nullptr));
  EXPECT_EQ(engine::Prefs::GetString("Icon Cross Promote", ""), text);

  engine::LogCapture quiet;
  // Three kinds of damage: text that isn't base64, good base64 whose three bytes are no picture,
  // and the first half of a real picture's text. All must give no picture, whichever step notices.
  for (const std::string& damaged : {std::string("not base64!"), engine::Base64Encode(std::vector<uint8_t>{1, 2, 3}),
                                     text.substr(0, text.size() / 2)}) {
    // Written straight to the store, since ServerImage accepts only textures and could not produce
    // such text.
    engine::Prefs::SetString("Banner Cross Promote", damaged);
    EXPECT_FALSE(ServerImage::Banner.get()) << damaged;
  }
}

}  // namespace
