// The framework's scene loader: the timed fill's labels step by step and the
// load right after the last, the asynchronous mode's labels over the real
// progress, and the "Ads Shown" lines from 65 % on.
#include "framework/loading/loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless.h"

using CorvaneGames::Loading::ChooseLoading;
using CorvaneGames::Loading::Loading;

namespace {

// At this step the 200 steps of the default timed fill come to 200 x 0.02 = 4 seconds.
constexpr double kStep = 0.02;  // one physics step per frame

// The object pointers refer to things in scene 0, so the tests read them only while that scene is
// active and keep plain copies (labels, lastBar) for afterwards.
class FrameworkLoading : public test::Headless {
 protected:
  // The mode and the references are set inside the build, before the single frame at the end.
  // After that frame the slider's maximum is already 100 for the timed fill or 1 for the
  // asynchronous load.
  void Start(ChooseLoading mode) {
    engine::SceneManager::Register(1, "Target", [] { engine::GameObject::Create("Target Object"); });
    engine::SceneManager::RegisterStepped(2, "Stepped", []() -> engine::BuildSteps {
      engine::GameObject::Create("First Half");
      co_yield 0.5f;
      // Repeating 0.9 holds the progress still for several resumes. "Second Half" is created only
      // after the last of them, so finding it later proves the build ran to its end.
      for (int i = 0; i < 3; ++i) co_yield 0.9f;  // built as far as it goes, still working
      engine::GameObject::Create("Second Half");
    });
    StartScene([this, mode] {
      screen = engine::GameObject::Create("Loading Screen");
      bar = engine::GameObject::Create("Bar", &screen->transform())->AddComponent<engine::Slider>();
      label = engine::GameObject::Create("Persen", &screen->transform())->AddComponent<engine::Text>();
      loader = engine::GameObject::Create("Loader")->AddComponent<Loading>();
      loader->loadingScreen = screen;
      loader->sliderBar = bar;
      loader->textPersen = label;
      loader->LoadingMode = mode;
      // Hidden here, so an active screen after LoadScene can only be the loader's doing.
      screen->SetActive(false);
    });
    Frames(1, kStep);
  }

  // Labels seen after each frame until the scene changes (at most `limit` frames).
  std::vector<std::string> RunToSceneChange(int limit) {
    // The list opens with the label as it stands before any frame, because LoadScene writes its
    // first label during the call itself.
    std::vector<std::string> seen{label->text()};
    for (int i = 0; i < limit && engine::SceneManager::GetActiveScene().buildIndex == 0; ++i) {
      lastBar = bar->value();
      Frames(1, kStep);
      // The scene may have changed within this frame, and the label belonged to the old one, so
      // the index is checked again before reading it.
      if (engine::SceneManager::GetActiveScene().buildIndex == 0) seen.push_back(label->text());
    }
    return seen;
  }

  engine::GameObject* screen = nullptr;
  engine::Slider* bar = nullptr;
  engine::Text* label = nullptr;
  Loading* loader = nullptr;
  float lastBar = 0;
};

TEST_F(FrameworkLoading, TimedFillCountsToAHundredOverTwoHundredStepsAndLoadsOnTheNext) {
  Start(ChooseLoading::LoadingCoroutine);
  EXPECT_EQ(Loading::instance.get(), loader);
  EXPECT_FLOAT_EQ(bar->maxValue(), 100.0f);
  engine::LogCapture log;
  loader->LoadScene(1);
  EXPECT_TRUE(screen->activeSelf());
  const std::vector<std::string> labels = RunToSceneChange(400);
  ASSERT_EQ(labels.size(), 200u) << "one label per step, the load on step 201";
  // Each step adds 0.5 and the label drops the fraction: i = 0 gives 0.5 and "0%", i = 1 gives 1.0
  // and "1%", i = 199 gives 100.0 and "100%".
  for (size_t i = 0; i < labels.size(); ++i)
    EXPECT_EQ(labels[i], std::to_string((i + 1) / 2) + "%") << "step " << i + 1;
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Target");
  EXPECT_NE(engine::GameObject::Find("Target Object"), nullptr);

  // "Ads Shown" on every step from 65 % (step 130) to the end: 71 steps.
  int ads = 0;
  for (const auto& line : log.lines()) ads += line.text == "Ads Shown" && line.level == engine::LogLevel::Info;
  EXPECT_EQ(ads, 71);
}

// Here time is the amount added per step and count the starting value. The fill ends once count
// reaches or passes 100, and it is not clamped: from 0 in steps of 30 the last label is "120%".
TEST_F(FrameworkLoading, TimedFillKeepsItsCountAndTruncatesTheLabel) {
  struct Case {
    float time;
    float count;  // where an earlier fill left off
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {0.5f, 99.0f, {"99%", "100%"}},
      {30.0f, 0.0f, {"30%", "60%", "90%", "120%"}},
      {0.7f, 98.0f, {"98%", "99%", "100%"}},  // 98.7, 99.4, 100.1
      {1.0f, 100.0f, {}},                     // already full: loads at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // The case before this one ended in scene 1, so every case starts a fresh run and builds scene
    // 0 again.
    engine::ResetRun();
    Start(ChooseLoading::LoadingCoroutine);
    loader->time = c.time;
    loader->count = c.count;
    label->SetText("");
    loader->LoadScene(1);
    std::vector<std::string> labels = RunToSceneChange(50);
    // RunToSceneChange puts the label it finds at the head of the list. With a full count that is
    // the text set above and not one of the loader's, so it is dropped.
    if (c.labels.empty()) labels.erase(labels.begin());  // nothing was written
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
  }
}

TEST_F(FrameworkLoading, AsyncLoadFollowsTheProgressAndShowsAHundredAtNinetyPercent) {
  Start(ChooseLoading::LoadingScene);
  EXPECT_FLOAT_EQ(bar->maxValue(), 1.0f);
  engine::LogCapture log;
  loader->LoadScene(2);
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_EQ(label->text(), "0%");
  EXPECT_FALSE(log.ContainsText("Ads Shown"));
  std::vector<std::string> labels;
  bool fullAtHundred = true;
  for (int i = 0; i < 20 && engine::SceneManager::GetActiveScene().buildIndex == 0; ++i) {
    Frames(1, kStep);
    if (engine::SceneManager::GetActiveScene().buildIndex != 0) break;
    // Only changes are kept, so the three resumes at 0.9 count as one "100%" and the number of
    // frames spent there does not matter.
    if (labels.empty() || labels.back() != label->text()) labels.push_back(label->text());
    if (label->text() == "100%") fullAtHundred = fullAtHundred && bar->value() == 1.0f;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"0%", "55.55556%", "100%"}));
  // The flag starts out true and would also hold if "100%" never appeared; the label list checked
  // just before rules that out.
  EXPECT_TRUE(fullAtHundred);
  EXPECT_TRUE(log.Contains("Ads Shown", engine::LogLevel::Info));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Stepped");
  EXPECT_NE(engine::GameObject::Find("Second Half"), nullptr);
}

// The asynchronous label divides by 0.9 and limits the result to 0..100: 0.5 / 0.9 = 55.55556 %,
// while 1.0 / 0.9 is cut to 100. The fill label truncates instead of rounding.
TEST(FrameworkLoadingLabels, PercentTexts) {
  EXPECT_EQ(Loading::AsyncLabel(0.5f), "55.55556%");
  EXPECT_EQ(Loading::AsyncLabel(0.9f), "100%");
  EXPECT_EQ(Loading::AsyncLabel(1.0f), "100%");
  EXPECT_EQ(Loading::AsyncLabel(-0.2f), "0%");
  EXPECT_EQ(Loading::FillLabel(64.99f), "64%");
  EXPECT_EQ(Loading::FillLabel(3e9f), "3E+09%") << "past the int range without overflow";
}

}  // namespace
