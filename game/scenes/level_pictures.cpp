#include "game/scenes/level_pictures.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <utility>

#include "game/art/game_art.h"
#include "game/level/panel_finish.h"
#include "game/level/start_games.h"
#include "game/scenes/ui_art.h"
#include "game/state/saved_values.h"
#include "platform/core/all.h"

std::vector<std::function<void()>> LevelPictures(const VehicleDef& vehicle, const StageDef& stage) {
  std::vector<std::function<void()>> out;
  out.emplace_back([vehicle] { VehicleBodySprite(vehicle); });
  out.emplace_back([vehicle] { WheelSprite(vehicle); });
  const float crate = vehicle.boxSize;
  out.emplace_back([crate] { CrateSprite(crate); });
  out.emplace_back([] { CrateSprite(kStopBlockSize); });
  for (int value : kCoinValues) out.emplace_back([value] { CoinSprite(value); });
  out.emplace_back([] { GemSprite(); });
  out.emplace_back([] { FuelCanSprite(); });
  out.emplace_back([] { FinishFlagSprite(); });
  out.emplace_back([stage] { SurfaceTexture(stage); });
  out.emplace_back([stage] { SkySprite(stage); });
  for (int layer : {0, 1}) out.emplace_back([stage, layer] { HillsSprite(stage, layer); });
  for (int i = 0; i < kCloudVariants; ++i) out.emplace_back([i] { CloudSprite(i); });
  // The interface: gauges, pedals, the top bar, the pause menu and the results.
  for (auto* make :
       {&UiArt::GaugeFace,   &UiArt::GaugeFaceRpm, &UiArt::Needle,     &UiArt::FuelPump,   &UiArt::BarBack,
        &UiArt::BarFill,     &UiArt::GasPedal,     &UiArt::BrakePedal, &UiArt::Pause,      &UiArt::Panel,
        &UiArt::Button,      &UiArt::ButtonGo,     &UiArt::ButtonWarn, &UiArt::ButtonStop, &UiArt::StarFull,
        &UiArt::StarEmpty,   &UiArt::Coin,         &UiArt::Gem,        &UiArt::Crate,      &UiArt::Spinner,
        &UiArt::ProgressFill})
    out.emplace_back([make] { (*make)(); });
  return out;
}

namespace {

// Asks for a list of pictures in its frames from a fifth of a second after it
// starts, at most about a millisecond's worth per frame (a picture read from
// the disk cache takes a tenth of that; painting one on a first start takes
// longer, so then it is one per frame).
class PictureWarmer : public engine::Component {
 protected:
  void Start() override { shownAt_ = engine::Time::unscaledTime(); }
  void Update() override {
    // The first moments are the scene's own (the start-up's first frame, a
    // headless run's last ones); no player presses on that fast.
    if (engine::Time::unscaledTime() - shownAt_ < kSettle) return;
    Replan();
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(1);
    while (next_ < todo_.size()) {
      todo_[next_++]();
      if (Clock::now() >= until) break;
    }
  }
  // Called before each frame's share: a new plan replaces what is left.
  virtual void Replan() = 0;
  void SetPlan(std::vector<std::function<void()>> todo) {
    todo_ = std::move(todo);
    next_ = 0;
  }

 private:
  static constexpr double kSettle = 0.2;  // seconds
  double shownAt_ = 0;
  std::vector<std::function<void()>> todo_;
  size_t next_ = 0;
};

// The menu's: the level Play starts and the selected stage's levels, with
// the selected vehicle; planned again when the selection changes.
class LevelPictureWarmer : public PictureWarmer {
 protected:
  void Replan() override {
    const int vehicle = Saved::SelectedVehicle(), stage = Saved::SelectedStage();
    if (vehicle == vehicle_ && stage == stage_) return;
    vehicle_ = vehicle;
    stage_ = stage;
    std::vector<std::function<void()>> todo;
    const GameContent& content = Content();
    if (const VehicleDef* v = content.Vehicle(vehicle)) {
      const StageDef* played = content.StageOfLevel(StartGames::ContinueScene());
      const StageDef* chosen = content.Stage(stage);
      for (const StageDef* s : {played, chosen == played ? nullptr : chosen}) {
        if (!s) continue;
        auto more = LevelPictures(*v, *s);
        for (auto& m : more) todo.push_back(std::move(m));
      }
    }
    SetPlan(std::move(todo));
  }

 private:
  int vehicle_ = -1, stage_ = -1;
};

// The results': the level Next starts, once.
class NextLevelPictureWarmer : public PictureWarmer {
 public:
  int level = 0;

 protected:
  void Replan() override {
    if (planned_) return;
    planned_ = true;
    // Else Next leads back to the menu, whose pictures are in memory.
    if (!PanelFinish::NextMayOpenAfter(level)) return;
    const GameContent& content = Content();
    const VehicleDef* v = content.Vehicle(Saved::SelectedVehicle());
    const StageDef* stage = content.StageOfLevel(level + 1);
    if (v && stage) SetPlan(LevelPictures(*v, *stage));
  }

 private:
  bool planned_ = false;
};

}  // namespace

void AddNextLevelPictureWarmer(int level) {
  auto* warmer = engine::GameObject::Create("Next Level Pictures")->AddComponent<NextLevelPictureWarmer>();
  warmer->level = level;
}

void AddLevelPictureWarmer() { engine::GameObject::Create("Level Pictures")->AddComponent<LevelPictureWarmer>(); }
