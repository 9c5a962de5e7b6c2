/*
 * Start fills the bar from Cars::FuelEngine, and after a short delay a routine drains it step by
 * step until the engine dies. Its handle sits in the static MyRoutine, through which ResetFuel and
 * StopFuel end it.
 */
#include "game/driving/health_bar.h"

#include "game/driving/cars.h"

void HealthBar::Awake() { instance = this; }

void HealthBar::Start() {
  if (auto* f = fill.get()) f->SetColor({0, 1, 0, 1});
  fuel = Cars::FuelEngine;
  health = GetComponent<engine::Slider>();
  if (auto* s = health.get()) {
    s->SetMaxValue(fuel);
    s->SetValue(fuel);
  }
  StartRoutine(StartDelay());
}

engine::Routine HealthBar::StartDelay() {
  co_await engine::WaitForSeconds{0.5f};
  MyRoutine = StartRoutine(FuelRoutine());
}

void HealthBar::ResetFuel() {
  HealthBar* bar = instance.get();
  if (!bar) return;
  // The old routine must end first, or two would write different levels to the same slider.
  bar->StopRoutine(MyRoutine);
  MyRoutine = bar->StartRoutine(bar->FuelRoutine());
}

void HealthBar::StopFuel() {
  // Stopping during the final coast also cancels the engine's death and its event.
  if (HealthBar* bar = instance.get()) bar->StopRoutine(MyRoutine);
}

void HealthBar::ShowMarker(bool show) {
  if (auto* marker = PomLow.get()) marker->SetActive(show);
}

engine::Routine HealthBar::FuelRoutine() {
  Cars::LifeEngine();
  // Draining a copy keeps fuel at the full amount, from which ResetFuel's new routine starts.
  float x = fuel;
  while (x >= 0) {
    if (auto* s = health.get()) {
      s->SetValue(x);
      const float level = s->normalizedValue();
      if (auto* f = fill.get()) f->SetColor(gradient.Evaluate(level));
      ShowMarker(level <= 0.3f);
    }
    co_await engine::WaitForFixedUpdate{};
    x -= kDrainPerStep;
  }
  engine::Debug::Log("Habis Bensin broooo");
  Cars::FuelLow();
  co_await engine::WaitForSeconds{5};
  Cars::DeadEngine();
  OnEngineDead.Raise();
  ShowMarker(false);
}
