#include "framework/loading/loading.h"

#include <algorithm>
#include <cmath>

#include "platform/data/number_format.h"

namespace CorvaneGames::Loading {

namespace {
// An async load reports 0.9 once the scene is built and only waits to be switched to.
constexpr float kBuilt = 0.9f;
constexpr float kAdsFrom = 0.65f;
}  // namespace

void Loading::Awake() { instance = this; }

void Loading::Start() {
  if (auto* bar = sliderBar.get()) bar->SetMaxValue(LoadingMode == ChooseLoading::LoadingCoroutine ? 100.0f : 1.0f);
}

void Loading::LoadScene(int index) {
  if (LoadingMode == ChooseLoading::LoadingCoroutine) {
    StartRoutine(LoadTimed(index));
  } else {
    StartRoutine(LoadAsync(index));
  }
}

std::string Loading::AsyncLabel(float progress) {
  const float p = std::clamp(progress / kBuilt, 0.0f, 1.0f);
  return engine::FormatFloat(p * 100.0f) + "%";
}

std::string Loading::FillLabel(float count) {
  // The fill may run past 100 by one step, and a scene may set any rate: the
  // whole part is taken in floating point so no value can overflow an int.
  return engine::FormatFloat(std::trunc(count)) + "%";
}

void Loading::ShowProgress(float value, const std::string& label) {
  auto* bar = sliderBar.get();
  if (bar) bar->SetValue(value);
  if (auto* t = textPersen.get()) t->SetText(label);
  if (bar && bar->normalizedValue() >= kAdsFrom) ShowAds();
}

void Loading::ShowAds() { engine::Debug::Log("Ads Shown"); }

engine::Routine Loading::LoadAsync(int index) {
  engine::AsyncOperation op = engine::SceneManager::LoadSceneAsync(index);
  if (auto* screen = loadingScreen.get()) screen->SetActive(true);
  while (!op.isDone()) {
    const float p = std::clamp(op.progress() / kBuilt, 0.0f, 1.0f);
    ShowProgress(p, AsyncLabel(op.progress()));
    co_await engine::NextFrame{};
  }
}

engine::Routine Loading::LoadTimed(int index) {
  if (auto* screen = loadingScreen.get()) screen->SetActive(true);
  for (;;) {
    if (!(count < 100.0f)) {
      engine::SceneManager::LoadScene(index);
      co_return;
    }
    count += time;
    ShowProgress(count, FillLabel(count));
    co_await engine::WaitForFixedUpdate{};
  }
}

}  // namespace CorvaneGames::Loading
