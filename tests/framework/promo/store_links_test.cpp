// The rate and more-apps buttons: only the links they should open.
#include <gtest/gtest.h>

#include "framework/ads/promo/more_apps.h"
#include "framework/ads/promo/rate_us.h"
#include "platform/system/application.h"
#include "tests/support/headless.h"

namespace {

// Builds a scene holding both button components and calls their handlers directly. What a press
// did is read from the list of opened links that Application records.
class StoreLinksTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    // Emptied first so that the exact sizes asserted in the tests count only links opened by the
    // test itself.
    engine::Application::ClearOpenedUrls();
    StartScene([this] {
      auto* go = engine::GameObject::Create("Links");
      rate = go->AddComponent<RateUs>();
      more = go->AddComponent<MoreApps>();
    });
  }
  void TearDown() override {
    // storeAddress is static and one test changes it, so it is put back here, where a failed
    // ASSERT cannot skip it.
    RateUs::storeAddress = "https://play.google.com";
    Headless::TearDown();
  }
  static const std::vector<std::string>& Opened() { return engine::Application::openedUrls(); }

  RateUs* rate = nullptr;
  MoreApps* more = nullptr;
};

TEST_F(StoreLinksTest, RateOpensThisGamesStorePage) {
  rate->RateUS();
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0], "https://play.google.com/store/apps/details?id=" + engine::Application::identifier);
  // This address ends in a slash and the default does not. Both must give exactly one slash before
  // "store/apps".
  RateUs::storeAddress = "https://store.example/";
  EXPECT_EQ(RateUs::StorePage("com.example.game"), "https://store.example/store/apps/details?id=com.example.game");
  // Whatever the identifier holds, it stays the value of `id`.
  EXPECT_EQ(RateUs::StorePage("a&b=c d#x"), "https://store.example/store/apps/details?id=a%26b%3Dc%20d%23x");
}

TEST_F(StoreLinksTest, MoreAppsOpensOnlyALinkThatIsSetAndSafe) {
  // No link has been set yet, so the press must open nothing.
  more->MoreAppsURL();
  EXPECT_TRUE(Opened().empty());
  MoreApps::Url = "https://example.com/our-games";
  more->MoreAppsURL();
  ASSERT_EQ(Opened().size(), 1u);
  EXPECT_EQ(Opened()[0], "https://example.com/our-games");
  // A file link is refused: the count stays at the 1 left by the https link.
  MoreApps::Url = "file:///etc/passwd";
  more->MoreAppsURL();
  EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(StoreLinksTest, TheLinkStartsEmptyWithEveryRun) {
  MoreApps::Url = "https://example.com/our-games";
  engine::ResetRun();
  EXPECT_TRUE(MoreApps::Url.get().empty());
}

}  // namespace
