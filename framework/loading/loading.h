#pragma once
// The framework's scene loader: loads a scene by index behind a loading screen
// with a progress bar and a percentage label, either as a real asynchronous
// load whose bar follows its progress, or as a timed fill that runs the bar to
// 100 and then loads the scene in one go. Not the game's overlay of the same
// class name (game/level/loading.h): this one lives in its module's namespace.
#include <string>

#include "platform/core/all.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace CorvaneGames::Loading {

enum class ChooseLoading {
  LoadingScene = 0,      // asynchronous load with real progress
  LoadingCoroutine = 1,  // timed fill, then load
};

class Loading : public engine::Component {
 public:
  engine::Ref<engine::GameObject> loadingScreen;
  engine::Ref<engine::Slider> sliderBar;
  engine::Ref<engine::Text> textPersen;
  ChooseLoading LoadingMode = ChooseLoading::LoadingScene;
  float time = 0.5f;  // timed fill: added per physics step
  float count = 0;    // timed fill: 0 to 100, kept between fills

  static inline engine::Ref<Loading> instance;

  void LoadScene(int index);

  // The percentage texts of the two modes.
  static std::string AsyncLabel(float progress);  // progress / 0.9, limited to 0..1, as "55.55556%"
  static std::string FillLabel(float count);      // whole part of the fill, as "55%"

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine LoadAsync(int index);
  engine::Routine LoadTimed(int index);
  void ShowProgress(float value, const std::string& label);
  void ShowAds();
};

}  // namespace CorvaneGames::Loading
