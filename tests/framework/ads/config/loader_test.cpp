// The configuration loader against a server on 127.0.0.1: what each answer
// leaves in the store, what it logs, the campaign pictures, the ids and timing
// resolved at the end of loading, and OnEndLoading raised once in every case.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/config/canvas_loading.h"
#include "framework/ads/config/json_server.h"
#include "framework/ads/config/server_image.h"
#include "framework/ads/mediation/ads_manager.h"
#include "framework/ads/promo/more_apps.h"
#include "platform/data/image_codec.h"
#include "platform/net/web_request.h"
#include "platform/prefs/prefs.h"
#include "tests/framework/ads/config/config_fixture.h"
#include "tests/support/headless.h"
#include "tests/support/local_http.h"
#include "tests/support/test_png.h"

using engine::LogCapture;
using engine::WebRequest;
using Manager = CorvaneGames::AdsManager::AdsManager;

namespace {

std::string Png(int w, int h, uint8_t red) { return test::PngBytes(w, h, red); }

// Stores a plain picture whose size serves as its mark: the tests tell an earlier picture from a
// downloaded one by width alone.
void StorePicture(const ServerImage::Picture& where, int w, int h) {
  auto t = engine::Texture2D::Create(w, h, {9, 9, 9, 255});
  ASSERT_TRUE(where.set(t.get()));
}

// Gives 0 when no picture comes back from the store, which differs from each width the tests store
// or serve.
int Width(const ServerImage::Picture& where) {
  auto t = where.get();
  return t ? t->width() : 0;
}

// Fixture with a local server and a count of ended loadings and of spinners made. Some tests call
// TearDown and SetUp themselves to begin a second run inside one test, so both must work
// repeatedly on the same object.
class Loader : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    // The limits are shared by the whole process and the tests change them, so they are kept here
    // and put back in TearDown.
    saved_ = WebRequest::defaults();
    server_ = std::make_unique<test::LocalHttp>();
    ASSERT_TRUE(http().running());
  }
  void TearDown() override {
    http().Release();
    WebRequest::defaults() = saved_;
    Headless::TearDown();
  }

  // Builds a template that counts its instances through the pointer, so the counter must outlive
  // the template.
  static engine::ObjectTemplate SpinnerTemplate(int* made) {
    return [made](engine::Transform* parent) {
      ++*made;
      auto* go = engine::GameObject::Create("Spinner", parent);
      go->AddComponent<CanvasLoading>();
      return go;
    };
  }

  // Builds a scene holding one AdsSettings and starts it. The scene callback runs after the
  // address, mode and spinner are set, so a test can override these as well as the component's own
  // defaults.
  AdsSettings* Start(const std::string& url, AdsSettings::Mode mode = AdsSettings::Mode::Json,
                     const std::function<void(AdsSettings&)>& scene = {}) {
    AdsSettings* made = nullptr;
    StartScene([&] {
      made = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
      made->jsonFileURL = url;
      made->ModeAds = mode;
      made->canvasLoading = SpinnerTemplate(&spinners_);
      if (scene) scene(*made);
    });
    // Added once the scene has started, so ended_ counts the ends raised from then on.
    made->OnEndLoading.Add([this] { ++ended_; });
    return made;
  }

  // Runs frames until loading has ended, then some more: nothing may follow.
  // Loading ends by itself once its requests have (the document and two
  // pictures, each within its own time limit), so that is the bound of the
  // wait; a loaded machine only makes it end later, never not at all.
  void FinishLoading() {
    const double requests = 3 * (WebRequest::defaults().connectSeconds + WebRequest::defaults().totalSeconds);
    // Waits for OnEndLoading and nothing else, so this helper suits Json mode. In NoJson mode the
    // event is not raised and the wait would run out.
    ASSERT_TRUE(test::PumpUntil([this] { return ended_ > 0; }, requests + 10));
    Frames(30);
  }

  // Serves a whole campaign with an icon 3 pixels wide and a banner 6 wide, while StoreEarlierRun
  // stores both 1 wide. The width found afterwards therefore tells which picture was kept. A test
  // that wants a different answer serves the same path again after this call.
  void ServeCampaign() {
    http().Serve("/config.json", {200, cfgtest::ExampleDocument(http().Url("")), "application/json"});
    http().Serve("/promo/icon.png", {200, Png(3, 2, 200), "image/png"});
    http().Serve("/promo/banner.png", {200, Png(6, 4, 100), "image/png"});
  }

  test::LocalHttp& http() { return *server_; }
  std::unique_ptr<test::LocalHttp> server_;
  WebRequest::Limits saved_;
  // Neither SetUp nor TearDown clears these counters, so a test that restarts the fixture by hand
  // must reset what it checks.
  int ended_ = 0;
  int spinners_ = 0;
};

// What an earlier run left in the store.
void StoreEarlierRun(int version) {
  // These values differ from the example document's, which gives APPLOVIN and true, so the later
  // checks can tell a stored document from an untouched store. The key's spelling must stay as it
  // is, because Banner.First is read back through it.
  engine::Prefs::SetString("Banner Fisrt", "UNITY");
  engine::Prefs::SetString("TestAds server", "False");
  engine::Prefs::SetInt("Version Promote", version);
  StorePicture(ServerImage::Icon, 1, 1);
  StorePicture(ServerImage::Banner, 1, 1);
}

TEST_F(Loader, EveryAnswerEndsLoadingOnceAndStoresOnlyAGoodDocument) {
  // These texts are compared letter by letter with the log, so their spelling and spacing must
  // follow what the loader prints.
  const std::string red = "<color=red> [ Json Server ] Error : </color>";
  const std::string loaded = "<color=green> [ Json Version ] Ad units loaded </color>";
  const std::string newer = "<color=orange> [ Json Version ] CrossPromote loaded New Version.</color>";
  const std::string same = "<color=yellow> [ Json Version ] CrossPromote not New Version.</color>";
  const std::string iconOk = "<color=green> Loaded Icon Image </color>";
  const std::string iconBad = "<color=red> Icon Failed Laoding </color>";
  const std::string bannerOk = "<color=green> Loaded Banner Image </color>";
  const std::string bannerBad = "<color=red> Banner Failed Laoding </color>";
  const std::string valid = cfgtest::ExampleDocument();

  struct Case {
    std::string name;
    std::function<void(test::LocalHttp&)> serve;  // after the campaign is served
    std::string path;                             // of the document; empty: no address at all
    int earlierVersion;
    // A bare error prefix accepts whatever reason follows it, which suits bodies whose parse
    // message is not part of the check.
    std::vector<std::string> logs;  // in order; a line may carry more after these words
    bool stored;
    // A good document raises the version but does not lower it: 3 against an earlier 0 gives 3,
    // and 3 against an earlier 5 leaves 5. The ad units are stored in both cases.
    int version;      // "Version Promote" afterwards
    int iconWidth;    // of the stored icon afterwards (1: the earlier one)
    int bannerWidth;  // of the stored banner afterwards
  } cases[] = {
      {"a newer campaign", {}, "/config.json", 0, {loaded, newer, iconOk, bannerOk}, true, 3, 3, 6},
      {"the same campaign", {}, "/config.json", 3, {loaded, same}, true, 3, 1, 1},
      {"an older campaign", {}, "/config.json", 5, {loaded, same}, true, 5, 1, 1},
      {"an icon gone",
       [](test::LocalHttp& h) {
         // Losing one picture does not stop the rest: the version still becomes 3, the banner is
         // still stored, and the earlier icon stays at width 1.
         h.Serve("/promo/icon.png", {404, "gone"});
       },
       "/config.json",
       0,
       {loaded, newer, iconBad, bannerOk},
       true,
       3,
       1,
       6},
      {"a banner that is no picture",
       [](test::LocalHttp& h) {
         // The status is 200, so the download itself succeeds and the picture has to be refused
         // for its content.
         h.Serve("/promo/banner.png", {200, "<html>portal</html>", "text/html"});
       },
       "/config.json",
       0,
       {loaded, newer, iconOk, bannerBad},
       true,
       3,
       3,
       1},
      {"a banner that is too big",
       [](test::LocalHttp& h) {
         // The width of 4097 is the one the PNG claims. The earlier banner must survive the
         // refusal.
         h.Serve("/promo/banner.png", {200, test::PngClaimingWidth(4097), "image/png"});
       },
       "/config.json",
       0,
       {loaded, newer, iconOk, bannerBad},
       true,
       3,
       3,
       1},
      {"no document",
       [](test::LocalHttp& h) {
         h.Serve("/config.json", {404, "no"});
       },
       "/config.json",
       0,
       {red + "HTTP/1.1 404 Not Found"},
       false,
       0,
       1,
       1},
      {"a failing server",
       [&](test::LocalHttp& h) {
         // The body is a good document, so this case shows that the status decides before the
         // content is looked at.
         h.Serve("/config.json", {500, valid});
       },
       "/config.json",
       0,
       {red + "HTTP/1.1 500"},
       false,
       0,
       1,
       1},
      {"a captive portal",
       [](test::LocalHttp& h) {
         h.Serve("/config.json", {200, "<html>Sign in</html>", "text/html"});
       },
       "/config.json",
       0,
       {red},
       false,
       0,
       1,
       1},
      {"an array",
       [&](test::LocalHttp& h) {
         // Well-formed JSON around a good document, but its top level is an array where an object
         // is needed.
         h.Serve("/config.json", {200, "[" + valid + "]"});
       },
       "/config.json",
       0,
       {red},
       false,
       0,
       1,
       1},
      {"a cut-off download",
       [&](test::LocalHttp& h) {
         // The server sends this half as its whole answer with status 200, so the document has to
         // be refused as unparsable.
         h.Serve("/config.json", {200, valid.substr(0, valid.size() / 2)});
       },
       "/config.json",
       0,
       {red},
       false,
       0,
       1,
       1},
      {"a body over its cap",
       [&](test::LocalHttp& h) {
         // Trailing spaces are legal in JSON, so the text would still parse. The padding alone is
         // 2 * 1024 * 1024 = 2097152 bytes, and the document in front of it takes the body past
         // the cap.
         h.Serve("/config.json", {200, valid + std::string(2u * 1024 * 1024, ' ')});
       },
       "/config.json",
       0,
       {red + "the response body is larger than the limit of 2 MiB"},
       false,
       0,
       1,
       1},
      {"a server that never answers",
       [](test::LocalHttp& h) { h.Serve("/config.json", test::Reply(200, "{}").Delay(30)); },
       "/config.json",
       0,
       {red + "Timeout"},
       false,
       0,
       1,
       1},
      {"no address", {}, "", 0, {red + "no address to fetch"}, false, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new engine run and a new server, whose hit counts start at zero. The
    // framework has already called SetUp once and calls TearDown after the last case, so the calls
    // stay paired. TearDown also undoes the time limit set by the case before.
    TearDown();
    SetUp();
    ended_ = spinners_ = 0;
    // Short only where the server is silent: a loaded machine may take longer than that to answer.
    WebRequest::defaults().totalSeconds = c.name == "a server that never answers" ? 0.5 : 30;
    ServeCampaign();
    // Must follow ServeCampaign, since the case's answer takes the place of the campaign's answer
    // for the same path.
    if (c.serve) c.serve(http());
    StoreEarlierRun(c.earlierVersion);
    // Created before the scene starts, so that lines logged from the first frame on are caught.
    LogCapture logs;
    AdsSettings* settings = Start(c.path.empty() ? "" : http().Url(c.path));
    FinishLoading();

    EXPECT_EQ(ended_, 1);
    // True after failed downloads too: it tells that loading is over, not that a document was
    // stored.
    EXPECT_TRUE(JsonServer::adUnitsLoaded);
    EXPECT_FALSE(AdsSettings::LoadingInProgress());
    EXPECT_EQ(spinners_, 1);
    // The spinner and the JsonServer component last only as long as loading, while the mediation
    // manager is there once it ends, even after an error.
    EXPECT_FALSE(CanvasLoading::instance.get());
    EXPECT_FALSE(settings->GetComponent<JsonServer>());
    EXPECT_TRUE(settings->GetComponent<Manager>());

    // The position only moves forward, so the expected lines must appear in this order, with other
    // lines allowed between them. A line matches when it begins with the expected text.
    size_t at = 0;
    for (const std::string& line : c.logs) {
      while (at < logs.lines().size() && logs.lines()[at].text.rfind(line, 0) != 0) ++at;
      EXPECT_LT(at, logs.lines().size()) << "missing, or out of order: " << line;
    }
    ServerUnits units;
    EXPECT_EQ(units.settings.ads.Banner.First.get(), c.stored ? "APPLOVIN" : "UNITY");
    EXPECT_EQ(units.settings.ads.TestAds.get(), c.stored);
    EXPECT_EQ(settings->testAds, c.stored);
    EXPECT_EQ(units.settings.crossPromote.Version.get(), c.version);
    EXPECT_EQ(Width(ServerImage::Icon), c.iconWidth);
    EXPECT_EQ(Width(ServerImage::Banner), c.bannerWidth);
    // Pictures are asked for only when the version rises, as from 0 to 3. One hit is expected even
    // where the picture turns out bad, so a failed picture is not asked for again.
    const bool fetched = c.version > c.earlierVersion;
    EXPECT_EQ(http().hits("/promo/icon.png"), fetched ? 1 : 0);
    EXPECT_EQ(http().hits("/promo/banner.png"), fetched ? 1 : 0);
    EXPECT_EQ(MoreApps::Url.get(), c.stored ? "market://search?q=pub:Corvane%20Games" : "");
  }
}

TEST_F(Loader, AWholeDocumentResolvesTheIdsAndTheTimingInSeconds) {
  ServeCampaign();
  AdsSettings* s = Start(http().Url("/config.json"));
  FinishLoading();
  EXPECT_TRUE(s->testAds);
  EXPECT_TRUE(s->settings.useTimeBanner);
  EXPECT_EQ(s->settings.timeBanner, 120.0f);
  EXPECT_TRUE(s->settings.useTimeInterstitial);
  // The document gives minutes, so 90 seconds stands for 1.5 of them: a fraction of a minute must
  // survive the conversion.
  EXPECT_EQ(s->settings.timeInterstitial, 90.0f);
  EXPECT_EQ(s->Admob.AppId, "ca-app-pub-3940256099942544~3347511713");  // never replaced
  EXPECT_EQ(s->Admob.bannerId, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(s->Admob.nativeId, "ca-app-pub-3940256099942544/2247696110");
  EXPECT_EQ(s->Applovin.bannerId, "5e1a9c3f7b2d4860");
  EXPECT_EQ(s->Applovin.rewardId, "9d4f2a6c8e1b3057");
  EXPECT_EQ(s->UnityAds.GameId, "4375921");
  EXPECT_EQ(s->UnityAds.interstitialId, "Interstitial_Android");
}

TEST_F(Loader, ASmallerDocumentEmptiesWhatItLacksAndTheComponentsDefaultsFillTheIds) {
  // Leftovers of an earlier run. The document below empties the banner id and says nothing about
  // interstitial timing, and neither old value may show through afterwards.
  engine::Prefs::SetString("BannerId Admob AdsManager", "ca-app-pub-1111111111111111/2222222222");
  engine::Prefs::SetString("useTimeInterstitial ads server", "True");
  engine::Prefs::SetFloat("timeInterstitial ads server", 3);
  http().Serve("/config.json", {200, R"({"AdsManager": {"Admob": {"BannerId": ""}},
                        "Settings": {"Ads": {"UseTime": {"Banner": false}, "SetTime": {"Banner": 2}}}})"});
  AdsSettings* s = Start(http().Url("/config.json"), AdsSettings::Mode::Json,
                         [](AdsSettings& a) { a.Applovin.sdkKey = "scene key"; });
  FinishLoading();
  EXPECT_EQ(ended_, 1);
  // The fallback "?" tells a stored "False" from a key that was not written at all.
  EXPECT_EQ(engine::Prefs::GetString("useTimeBanner ads server", "?"), "False");
  EXPECT_FALSE(s->settings.useTimeBanner);
  // The document's 2 minutes become 2 * 60 = 120 seconds even though the matching switch is off.
  EXPECT_EQ(s->settings.timeBanner, 120.0f);
  EXPECT_FALSE(s->settings.useTimeInterstitial);
  EXPECT_EQ(s->settings.timeInterstitial, 0.0f);
  EXPECT_EQ(s->Admob.bannerId, "ca-app-pub-3940256099942544/6300978111xxx");
  // The document has no Applovin group, so the value set in the scene stays.
  EXPECT_EQ(s->Applovin.sdkKey, "scene key");
  EXPECT_EQ(s->UnityAds.bannerId, "Banner_Android");
  EXPECT_FALSE(s->testAds);
  EXPECT_EQ(MoreApps::Url.get(), "");
}

TEST_F(Loader, ADownloadErrorOnAFreshInstallationLeavesTheDefaultsAndZeroTiming) {
  AdsSettings* s = Start(http().Url("/nothing-here"), AdsSettings::Mode::Json, [](AdsSettings& a) {
    // These scene values must not survive: in Json mode the flags and times come from the store
    // even after a failed download, and an empty store gives false and 0.
    a.testAds = true;
    a.settings = {true, 5, true, 5};
  });
  FinishLoading();
  EXPECT_EQ(ended_, 1);
  EXPECT_FALSE(s->testAds);
  EXPECT_FALSE(s->settings.useTimeBanner);
  EXPECT_EQ(s->settings.timeBanner, 0.0f);
  EXPECT_EQ(s->settings.timeInterstitial, 0.0f);
  EXPECT_EQ(s->Admob.rewardId, "ca-app-pub-3940256099942544/5224354917");
  EXPECT_EQ(s->UnityAds.GameId, AdsSettings::IdUnity{}.GameId);
  // The line above compares the default with itself, which two empty texts would also pass. The
  // length rules that out.
  EXPECT_EQ(s->UnityAds.GameId.size(), 7u);
  EXPECT_EQ(s->Applovin.sdkKey.size(), 86u);
}

TEST_F(Loader, NoJsonModeAsksForNothingAndNeverRaisesTheEnd) {
  // The document is served although it must not be fetched, so zero hits below mean that nobody
  // asked.
  ServeCampaign();
  engine::Prefs::SetString("GameId UnityAds AdsManager", "7654321");
  engine::Prefs::SetString("BannerId Admob AdsManager", "stored banner");
  AdsSettings* s = Start(http().Url("/config.json"), AdsSettings::Mode::NoJson, [](AdsSettings& a) {
    a.moreAppsURL = "https://example.com/more";
    a.settings = {true, 2, false, 0};
  });
  // A fixed number of frames, because there is no end of loading to wait for in this mode.
  Frames(30);
  EXPECT_EQ(http().hits("/config.json"), 0);
  EXPECT_EQ(spinners_, 0);
  EXPECT_EQ(ended_, 0);
  EXPECT_FALSE(JsonServer::adUnitsLoaded);
  EXPECT_EQ(MoreApps::Url.get(), "https://example.com/more");
  EXPECT_EQ(s->UnityAds.GameId, "7654321");
  EXPECT_EQ(s->Applovin.sdkKey, AdsSettings::IdApplovin{}.sdkKey);  // nothing stored: its own
  // The banner id stored above is passed over here, while the stored game id is taken.
  EXPECT_EQ(s->Admob.bannerId, "ca-app-pub-3940256099942544/6300978111xxx");
  EXPECT_EQ(s->settings.timeBanner, 2.0f);  // the scene's values, unchanged
  EXPECT_EQ(s->gameObject().GetComponents<Manager>().size(), 1u);
}

TEST_F(Loader, LoadingHappensOnceARunAndALaterCopyRemovesItself) {
  ServeCampaign();
  AdsSettings* first = nullptr;
  AdsSettings* copy = nullptr;
  // Registered before the first scene starts and loaded only after loading has ended, so the copy
  // meets an instance that is already in place.
  engine::SceneManager::Register(1, "Later", [&] {
    copy = engine::GameObject::Create("Ads Settings")->AddComponent<AdsSettings>();
    copy->jsonFileURL = http().Url("/config.json");
  });
  first = Start(http().Url("/config.json"));
  FinishLoading();
  engine::SceneManager::LoadScene(1);
  // Leaves the scene change and the copy's removal a few frames to take effect. The copy's pointer
  // is not followed after this, since the object should be gone.
  Frames(5);
  EXPECT_EQ(AdsSettings::instance.get(), first);
  EXPECT_TRUE(first->GetComponent<Manager>());
  EXPECT_EQ(engine::GameObject::Find("Ads Settings"), &first->gameObject());
  EXPECT_EQ(http().hits("/config.json"), 1);
  EXPECT_EQ(ended_, 1);
  (void)copy;

  // A fresh run of the game loads again.
  TearDown();
  // SetUp makes a new server with nothing on it, so the campaign has to be served again.
  SetUp();
  ServeCampaign();
  ended_ = 0;
  Start(http().Url("/config.json"));
  FinishLoading();
  EXPECT_EQ(ended_, 1);
}

TEST_F(Loader, TheSpinnerTurnsUpToAFullCircleThenStartsAgain) {
  CanvasLoading* spinner = nullptr;
  engine::Transform* icon = nullptr;
  StartScene([&] {
    auto* go = engine::GameObject::Create("Spinner");
    spinner = go->AddComponent<CanvasLoading>();
    auto* child = engine::GameObject::Create("Icon", &go->transform());
    spinner->LoadingIcon = child->AddComponent<engine::Image>();
    spinner->speed = 100;
    icon = &child->transform();
  });
  std::vector<float> seen;
  for (int i = 0; i < 10; ++i) {
    // A fixed step of half a second at speed 100 turns the spinner by 50 degrees a frame.
    engine::Engine::Frame(0.5);
    seen.push_back(spinner->f);
    // The icon carries the raw angle, so at 400 it must read 400 and not 40.
    EXPECT_FLOAT_EQ(icon->localRotationZ(), spinner->f);
  }
  // The angle starts over only on the frame after it has passed the full circle: 350 still grows
  // to 400, the next frame sets 0 without adding a step, and then 50 follows. Multiples of 50 are
  // exact as floats, so plain equality works.
  EXPECT_EQ(seen, (std::vector<float>{50, 100, 150, 200, 250, 300, 350, 400, 0, 50}));
  EXPECT_EQ(CanvasLoading::instance.get(), spinner);
  spinner->DestroySelf();
  // The removal is checked after one more frame. The icon is a child of the spinner and must go
  // with it.
  Frames(1);
  EXPECT_FALSE(CanvasLoading::instance.get());
  EXPECT_FALSE(engine::GameObject::Find("Icon"));
}

}  // namespace
