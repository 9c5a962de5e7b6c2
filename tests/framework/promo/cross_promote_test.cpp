// The cross-promotion panel: when it opens by itself, what its buttons count
// and start, and the pictures it fetches when they are missing.
#include "framework/ads/promo/cross_promote.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/ads/config/server_image.h"
#include "platform/data/image_codec.h"
#include "platform/prefs/prefs.h"
#include "platform/render/texture2d.h"
#include "platform/system/application.h"
#include "tests/framework/promo/promo_fixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

// One flat colour at four bytes per pixel, encoded for use as a reply body. The string is built
// from a byte range, so zero bytes inside the picture do not cut it short.
std::string Png(int w, int h) {
  engine::ImageRGBA img{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 200)};
  const auto bytes = engine::EncodePng(img);
  return std::string(bytes.begin(), bytes.end());
}

// The panel takes its campaign from the stored preferences. A test that needs other values writes
// them after SetUp and before BuildPanel, then raises the end of loading.
class CrossPromoteTest : public test::PromoScene {
 protected:
  void SetUp() override {
    PromoScene::SetUp();
    Prefs::SetString("Title CrossPromote server", "Boat Hauler");
    Prefs::SetString("Short CrossPromote server", "Crates on water");
    Prefs::SetString("Message CrossPromote server", "Our next game is out");
    Prefs::SetString("Url CrossPromote server", "https://example.com/boat");
    // In minutes: the cooldown test lets 10 x 60 seconds pass before it expects the panel again.
    Prefs::SetInt("Time CrossPromote server", 10);
    Prefs::SetInt("Version Promote", 1);
    // The opened addresses sit in one static list, so it is emptied for the install test to find
    // exactly one entry.
    engine::Application::ClearOpenedUrls();
  }

  // With both pictures in place the panel can open without any download. A failed ASSERT leaves
  // only this helper, not the test that called it.
  void StorePictures() {
    auto picture = engine::Texture2D::Create(8, 8, {10, 20, 30, 255});
    ASSERT_TRUE(ServerImage::Icon.set(picture.get()));
    ASSERT_TRUE(ServerImage::Banner.set(picture.get()));
  }

  // The icon button hangs on the root and not on the window, because it has to show while the
  // window is still closed. Both start inactive, so either one being active later is the panel's
  // own work.
  void BuildPanel() {
    Build([this] {
      auto* root = engine::GameObject::Create("Cross Promote");
      promo = root->AddComponent<CrossPromote>();
      auto* window = engine::GameObject::Create("Window", &root->transform());
      promo->panel = window;
      promo->icon = engine::GameObject::Create("Icon", &window->transform())->AddComponent<engine::RawImage>();
      promo->banner = engine::GameObject::Create("Banner", &window->transform())->AddComponent<engine::RawImage>();
      promo->textTitle = engine::GameObject::Create("Title", &window->transform())->AddComponent<engine::Text>();
      promo->textShort = engine::GameObject::Create("Short", &window->transform())->AddComponent<engine::Text>();
      promo->textMessage = engine::GameObject::Create("Message", &window->transform())->AddComponent<engine::Text>();
      auto* iconButton = engine::GameObject::Create("Icon Button", &root->transform());
      promo->iconBUttonObjt = iconButton;
      promo->iconButton = iconButton->AddComponent<engine::RawImage>();
      window->SetActive(false);
      iconButton->SetActive(false);
    });
    Frames(1);
  }

  bool Open() const { return promo->panel->activeSelf(); }
  // The end of loading, then the few seconds the panel waits.
  void LoadAndWait() {
    // The extra 0.1 second puts the check clearly past the wait and not on its edge.
    settings->OnEndLoading.Raise();
    Seconds(promo->timeShow + 0.1);
  }

  CrossPromote* promo = nullptr;
};

TEST_F(CrossPromoteTest, OpensAFewSecondsAfterLoadingWithTheCampaign) {
  StorePictures();
  BuildPanel();
  settings->OnEndLoading.Raise();
  EXPECT_EQ(promo->textTitle->text(), "Boat Hauler");
  EXPECT_EQ(promo->textShort->text(), "Crates on water");
  EXPECT_EQ(promo->textMessage->text(), "Our next game is out");
  EXPECT_EQ(promo->LinkUrl, "https://example.com/boat");
  EXPECT_EQ(promo->timeWait, 10);
  EXPECT_FLOAT_EQ(Timer().Find("CrossPromoteTime")->timeWait, 10);
  EXPECT_TRUE(promo->iconBUttonObjt->activeSelf());
  // 2.9 seconds and then 2.9 + 0.2 = 3.1 seconds bracket the panel's three-second wait from both
  // sides.
  Seconds(2.9);
  EXPECT_FALSE(Open());
  Seconds(0.2);
  EXPECT_TRUE(Open());
}

TEST_F(CrossPromoteTest, AnAttemptWhileAnotherPromptIsOpenIsSkippedNotQueued) {
  StorePictures();
  BuildPanel();
  auto* other = engine::GameObject::Create("Rating");
  promo->otherPrompts = {other};
  LoadAndWait();
  EXPECT_FALSE(Open());
  other->SetActive(false);
  // This waits longer than a whole timeShow, so an attempt that had been queued would have opened
  // the panel by now.
  Seconds(promo->timeShow + 1);
  EXPECT_FALSE(Open()) << "the skipped attempt came back once the other prompt closed";
  // Its next attempt, with nothing else open, opens it.
  promo->StartShow();
  Seconds(promo->timeShow + 0.1);
  EXPECT_TRUE(Open());
}

struct InstallCase {
  const char* name;
  int clicks;
  int storedVersion;  // of the install count
  bool opens;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

class InstallCount : public CrossPromoteTest, public ::testing::WithParamInterface<InstallCase> {};

// The stored clicks count only if their version equals the campaign's, which SetUp sets to 1. Two
// clicks of version 1 keep the panel shut; two clicks of version 0 are cleared first, so it opens.
TEST_P(InstallCount, StopsTheOpeningOncePastTheLimitOfItsVersion) {
  Prefs::SetInt("install", GetParam().clicks);
  Prefs::SetInt("version CrossPromote", GetParam().storedVersion);
  StorePictures();
  BuildPanel();
  LoadAndWait();
  EXPECT_EQ(Open(), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Promo, InstallCount,
                         ::testing::Values(InstallCase{"NoClick", 0, 1, true}, InstallCase{"OneClick", 1, 1, true},
                                           InstallCase{"TwoClicks", 2, 1, false},
                                           InstallCase{"TwoClicksOfAnOlderCampaign", 2, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Seven clicks would be far past the limit, but version 2 differs from the stored 1, so the count
// goes to 0 and the new version is stored. The fallback of -1 tells a stored 0 from a missing key.
TEST_F(CrossPromoteTest, ANewCampaignVersionResetsTheInstallCount) {
  Prefs::SetInt("install", 7);
  Prefs::SetInt("version CrossPromote", 1);
  Prefs::SetInt("Version Promote", 2);
  StorePictures();
  BuildPanel();
  LoadAndWait();
  EXPECT_EQ(Prefs::GetInt("install", -1), 0);
  EXPECT_EQ(Prefs::GetInt("version CrossPromote", -1), 2);
  EXPECT_TRUE(Open());
}

TEST_F(CrossPromoteTest, InstallOpensTheLinkAndCountsTheClick) {
  StorePictures();
  BuildPanel();
  LoadAndWait();
  promo->InstallButton();
  EXPECT_EQ(Prefs::GetInt("install", -1), 1);
  ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::openedUrls()[0], "https://example.com/boat");
}

TEST_F(CrossPromoteTest, WithoutALinkInstallOnlySaysSo) {
  Prefs::SetString("Url CrossPromote server", "");
  StorePictures();
  BuildPanel();
  LoadAndWait();
  EXPECT_TRUE(Open());
  LogCapture log;
  promo->InstallButton();
  EXPECT_TRUE(log.Contains("No URL!", LogLevel::Info));
  // A result of 0 and not the fallback -1 shows that the count was already stored and that this
  // press left it alone.
  EXPECT_EQ(Prefs::GetInt("install", -1), 0);
  EXPECT_TRUE(engine::Application::openedUrls().empty());
}

TEST_F(CrossPromoteTest, CloseStartsTheCooldownOnceAndItKeepsThePanelShut) {
  StorePictures();
  BuildPanel();
  LoadAndWait();
  promo->Xbutton();
  // The key is the timer's name, "CrossPromoteTime", followed by "Timeloop", and holds the moment
  // the countdown began.
  const std::string started = Prefs::GetString("CrossPromoteTimeTimeloop", "");
  ASSERT_FALSE(started.empty());
  clock.Advance(120);
  // A second press two minutes later must leave the stored start as it was; otherwise repeated
  // presses would keep pushing the end of the cooldown away.
  promo->Xbutton();
  EXPECT_EQ(Prefs::GetString("CrossPromoteTimeTimeloop", ""), started);

  // Closed by hand, so that an open panel afterwards can only come from StartShow.
  promo->panel->SetActive(false);
  promo->StartShow();
  Seconds(3.1);
  EXPECT_FALSE(Open());

  // 600 - 120 + 1 = 481 seconds, which with the 120 already passed makes 601 since the first
  // close.
  clock.Advance(10 * 60 - 120 + 1);  // the campaign's ten minutes and one second after the close
  promo->StartShow();
  Seconds(3.1);
  EXPECT_TRUE(Open());
}

TEST_F(CrossPromoteTest, NoPicturesAndNoAddressesMeansNoDownloadAndNoPanel) {
  BuildPanel();
  LogCapture log;
  LoadAndWait();
  Seconds(1);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(promo->iconBUttonObjt->activeSelf());
  // The spelling has to match the panel's own failure lines, or this check could never fail.
  EXPECT_FALSE(log.ContainsText("Laoding"));
  EXPECT_FALSE(log.ContainsText("Loaded"));
  EXPECT_EQ(promo->textTitle->text(), "Boat Hauler");  // the texts are set all the same
}

TEST_F(CrossPromoteTest, FetchesMissingPicturesItselfThenOpens) {
  // The server comes first because its address goes into the preferences that the panel reads.
  test::LocalHttp server;
  server.Serve("/icon.png", test::Reply(200, Png(16, 12), "image/png"));
  server.Serve("/banner.png", test::Reply(200, Png(16, 12), "image/png"));
  Prefs::SetString("Icon link CrossPromote server", server.Url("/icon.png"));
  Prefs::SetString("Banner link CrossPromote server", server.Url("/banner.png"));
  BuildPanel();
  LogCapture log;
  settings->OnEndLoading.Raise();
  // The replies come in real time, so this waits for a log line and not for a number of frames.
  // The icon's line is expected to be there by the time the banner's appears.
  ASSERT_TRUE(UntilAnswered([&] { return log.ContainsText("Banner"); }));
  EXPECT_TRUE(log.Contains("<color=green> Loaded Icon Image </color>", LogLevel::Info));
  EXPECT_TRUE(log.Contains("<color=green> Loaded Banner Image </color>", LogLevel::Info));
  ASSERT_NE(ServerImage::Icon.get(), nullptr);
  // The width of 16 identifies the served picture.
  EXPECT_EQ(ServerImage::Icon.get()->width(), 16);
  EXPECT_TRUE(promo->iconBUttonObjt->activeSelf());
  Seconds(3.1);
  EXPECT_TRUE(Open());
}

// The two failures differ: the icon's reply has status 200 but cannot be decoded, the banner's is
// a 404. The old icon survives, yet the panel stays shut because it needs both pictures.
TEST_F(CrossPromoteTest, APictureThatFailsKeepsWhatWasStored) {
  test::LocalHttp server;
  server.Serve("/icon.png", test::Reply(200, "not a picture", "image/png"));
  server.Serve("/banner.png", test::Reply(404));
  Prefs::SetString("Icon link CrossPromote server", server.Url("/icon.png"));
  Prefs::SetString("Banner link CrossPromote server", server.Url("/banner.png"));
  auto old = engine::Texture2D::Create(4, 4, {1, 2, 3, 255});
  ASSERT_TRUE(ServerImage::Icon.set(old.get()));
  BuildPanel();
  LogCapture log;
  settings->OnEndLoading.Raise();
  ASSERT_TRUE(UntilAnswered([&] { return log.ContainsText("Banner"); }));
  EXPECT_TRUE(log.Contains("<color=red> Icon Failed Laoding </color>", LogLevel::Info));
  EXPECT_TRUE(log.Contains("<color=red> Banner Failed Laoding </color>", LogLevel::Info));
  ASSERT_NE(ServerImage::Icon.get(), nullptr);
  // Four is the width of the picture stored before the download, so the bad reply did not replace
  // it.
  EXPECT_EQ(ServerImage::Icon.get()->width(), 4);
  EXPECT_EQ(ServerImage::Banner.get(), nullptr);
  Seconds(3.1);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(promo->iconBUttonObjt->activeSelf());
}

}  // namespace
