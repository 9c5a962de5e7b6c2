#pragma once
// The fuel gauge: a slider whose value is the fuel left. Fuel drains every
// physics step from half a second into the level; when it runs dry the engine
// coasts for 5 seconds and then dies, which the gauge announces (the results
// panel listens and opens).
#include "platform/core/all.h"
#include "platform/render/gradient.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

class HealthBar : public engine::Component {
 public:
  static inline engine::Ref<HealthBar> instance;
  static inline engine::RunValue<engine::RoutineHandle> MyRoutine{};
  // Raised when the engine has died for good, 5 s after the tank ran dry.
  static inline engine::Event<> OnEngineDead;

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
