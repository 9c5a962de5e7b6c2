#include "game/driving/gas_brake.h"

#include "game/driving/speedometer.h"
#include "platform/input/input.h"

namespace {
bool VehicleExists() { return engine::GameObject::FindWithTag("Car") != nullptr; }
}  // namespace

void GasBrake::MajuDown() {
  if (!VehicleExists()) return;
  Gas = true;
  Speedometer::boolean = true;
}

void GasBrake::MajuUp() {
  if (!VehicleExists()) return;
  Gas = false;
  Speedometer::boolean = false;
}

void GasBrake::BrakeDown() {
  if (VehicleExists()) Brake = true;
}

void GasBrake::BrakeUp() {
  if (VehicleExists()) Brake = false;
}

void GasBrake::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Z)) Brake = true;
  if (engine::Input::GetKeyUp(engine::Key::Z)) Brake = false;
}
