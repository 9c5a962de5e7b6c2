// The rating prompt: when it appears, what each answer stores and opens.
#include "game/menu/star_preview.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/ads/promo/rate_us.h"
#include "platform/prefs/prefs.h"
#include "platform/system/application.h"
#include "tests/support/headless.h"

using engine::Prefs;

namespace {

// Drives the rating prompt through a small two-scene world: Build makes the prompt in the starting
// scene, and ComeBack leaves for scene 1 and loads scene 0 again. The tests press the prompt's
// button methods directly and then read three results: whether the background is active, what
// Prefs holds and which URLs were opened. ComeBack has to come before an expected appearance,
// because the first visit to the menu does not show the prompt. ResetRun separates what lasts for
// one run from what is stored for later runs.
class StarPreviewTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    // Opened URLs are kept in static state, so the list is emptied here or one case could count
    // another's store page.
    engine::Application::ClearOpenedUrls();
    engine::SceneManager::Register(1, "Elsewhere", [] { engine::GameObject::Create("Nothing"); });
    StartScene([this] { Build(); });
  }

  void Build() {
    auto* host = engine::GameObject::Create("Rate Prompt");
    prompt = host->AddComponent<StarPreview>();
    auto* bg = engine::GameObject::Create("Background", &host->transform());
    prompt->background = bg;
    // Four stars is the lowest rating that opens the store; the answer cases sit on both sides of
    // it.
    prompt->limitStarSend = 4;
    for (int i = 0; i < 5; ++i)
      prompt->stars.push_back(
          engine::GameObject::Create("Star " + std::to_string(i + 1), &bg->transform())->AddComponent<engine::Image>());
  }

  // Leaves the menu and comes back to it.
  void ComeBack() {
    engine::SceneManager::LoadScene(1);
    Frames(2);
    // Loading scene 0 runs Build again, which points prompt at the newly built component.
    engine::SceneManager::Register(0, "Test", [this] { Build(); });
    engine::SceneManager::LoadScene(0);
    Frames(2);
  }

  bool Shown() const { return prompt->background->activeSelf(); }

  StarPreview* prompt = nullptr;
};

TEST_F(StarPreviewTest, AppearsOnlyWhenThePlayerComesBackToTheMenu) {
  Seconds(1);
  EXPECT_FALSE(Shown());
  ComeBack();
  // The delay is bracketed: still hidden after 0.4 seconds, shown once 0.6 have passed.
  Seconds(0.4);
  EXPECT_FALSE(Shown());
  Seconds(0.2);
  EXPECT_TRUE(Shown());
}

struct AnswerCase {
  const char* name;
  int stars;
  bool opensStore;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class Answer : public StarPreviewTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answer, EndsThePromptForGoodAndOpensTheStoreForAGoodRating) {
  ComeBack();
  Seconds(0.6);
  ASSERT_TRUE(Shown());
  // Zero stars means that no star is pressed at all, so Send is tested without a choice.
  if (GetParam().stars > 0) prompt->StarButton(GetParam().stars);
  prompt->SendButton();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Prefs::GetInt("StarPreviewDone", 0), 1);
  if (GetParam().opensStore) {
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls()[0], RateUs::StorePage(engine::Application::identifier));
  } else {
    EXPECT_TRUE(engine::Application::openedUrls().empty());
  }
  ComeBack();
  Seconds(1);
  EXPECT_FALSE(Shown());
  engine::ResetRun();  // not even in a later run
  StartScene([this] { Build(); });
  ComeBack();
  Seconds(1);
  EXPECT_FALSE(Shown());
}

INSTANTIATE_TEST_SUITE_P(Menu, Answer,
                         ::testing::Values(AnswerCase{"AtTheThreshold", 4, true}, AnswerCase{"FullMarks", 5, true},
                                           AnswerCase{"JustBelow", 3, false},
                                           AnswerCase{"SentWithoutChoosing", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StarPreviewTest, LaterPutsItOffForTheRunOnly) {
  ComeBack();
  Seconds(0.6);
  prompt->LaterButton();
  EXPECT_FALSE(Shown());
  ComeBack();
  Seconds(1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Prefs::GetInt("StarPreviewDone", 0), 0);

  engine::ResetRun();
  StartScene([this] { Build(); });
  ComeBack();
  Seconds(0.6);
  EXPECT_TRUE(Shown());
}

TEST_F(StarPreviewTest, ChoosingRecoloursTheRowFromScratch) {
  prompt->StarButton(4);
  // The second press must also undo the first: stars three and four go back to nopeStar.
  prompt->StarButton(2);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(prompt->stars[static_cast<size_t>(i)]->color(), i < 2 ? prompt->selectStar : prompt->nopeStar) << i;
  prompt->StarButton(9);  // more than the row holds: all of it, nothing beyond
  for (const auto& s : prompt->stars) EXPECT_EQ(s->color(), prompt->selectStar);
  // The chosen number is kept as given; only the colouring stops at the fifth star.
  EXPECT_EQ(prompt->star, 9);
}

}  // namespace
