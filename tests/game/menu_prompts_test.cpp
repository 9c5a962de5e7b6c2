// The menu's prompts that open by themselves, the campaign and the rating,
// never stack: whichever is up first has the visit to itself.
#include <gtest/gtest.h>

#include "framework/ads/config/server_image.h"
#include "platform/prefs/prefs.h"
#include "platform/render/texture2d.h"
#include "tests/game/game_fixture.h"

using engine::GameObject;
using engine::Prefs;
using engine::SceneManager;

namespace {

class MenuPrompts : public test::GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    // A campaign from an earlier run, pictures and all: it opens a few seconds into every visit.
    Prefs::SetString("Title CrossPromote server", "Boat Hauler");
    Prefs::SetString("Url CrossPromote server", "https://example.com/boat");
    Prefs::SetInt("Time CrossPromote server", 10);
    Prefs::SetInt("Version Promote", 1);
    auto picture = engine::Texture2D::Create(8, 8, {10, 20, 30, 255});
    ASSERT_TRUE(ServerImage::Icon.set(picture.get()));
    ASSERT_TRUE(ServerImage::Banner.set(picture.get()));
  }

  // A level and back: from the second visit on the rating is due too.
  void ComeBack() {
    SceneManager::LoadScene(1);
    Frames(3);
    SceneManager::LoadScene(0);
    Frames(1);
  }

  static bool Campaign() { return GameObject::Find("Promo Panel") != nullptr; }
  static bool Rating() { return GameObject::Find("Rate Panel") != nullptr; }
};

TEST_F(MenuPrompts, TheRatingHasTheVisitToItselfAndTheCampaignComesOnTheNext) {
  StartGame(0);
  Seconds(4);
  EXPECT_TRUE(Campaign()) << "the first visit asks only for the campaign";
  EXPECT_FALSE(Rating());

  ComeBack();
  Seconds(1);
  ASSERT_TRUE(Rating());
  Seconds(3);  // past the campaign's few seconds
  EXPECT_TRUE(Rating());
  EXPECT_FALSE(Campaign()) << "the campaign opened over the rating";
  ASSERT_TRUE(Click("Later"));
  EXPECT_FALSE(Rating());
  Seconds(4);
  EXPECT_FALSE(Campaign()) << "the visit that asked for a rating asks nothing more";

  ComeBack();
  Seconds(4);
  EXPECT_TRUE(Campaign());
  EXPECT_FALSE(Rating());  // put off for this run
}

TEST_F(MenuPrompts, TheRatingWaitsWhileTheCampaignTheOfferOrTheSettingsAreOpen) {
  StartGame(0);
  Frames(2);
  for (const char* open : {"Promo Icon Button", "Offer Button", "Settings Button"}) {
    SCOPED_TRACE(open);
    ComeBack();
    Frames(2);
    // The player opens one of them before the rating is due.
    ASSERT_TRUE(Click(open));
    Seconds(1);
    EXPECT_FALSE(Rating());
  }
}

// The player in the settings when the campaign's few seconds are up: it is
// not put over them, and the next visit shows it.
TEST_F(MenuPrompts, TheCampaignDoesNotOpenOverTheSettings) {
  StartGame(0);
  Frames(2);
  ASSERT_TRUE(Click("Settings Button"));
  Seconds(4);
  EXPECT_FALSE(Campaign());
  EXPECT_TRUE(GameObject::Find("Settings Panel")) << "the settings stayed open";
}

}  // namespace
