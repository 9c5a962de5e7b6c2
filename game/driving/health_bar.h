#pragma once
// The fuel gauge: a slider whose value is the fuel left. Fuel drains every
// physics step from half a second into the level; when it runs dry the engine
// coasts for 5 seconds and then dies, which opens the results panel.
#include "platform/core/all.h"
#include "platform/render/gradient.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

class HealthBar : public engine::Component {
 public:
  static inline engine::Ref<HealthBar> instance;
  static inline engine::RunValue<engine::RoutineHandle> MyRoutine{};

  engine::Ref<engine::Slider> health;
  engine::Gradient gradient;
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::GameObject> PomLow;  // low-fuel marker
  float fuel = 0;

  static constexpr float kDrainPerStep = 0.05f;

  static void ResetFuel();
  static void StopFuel();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine StartDelay();
  engine::Routine FuelRoutine();
  void ShowMarker(bool show);
};
