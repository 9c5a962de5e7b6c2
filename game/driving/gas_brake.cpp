/*
 * Button handlers and Update each remember their own source of a press, then combine it with the
 * other's into the static pedal flags. Gas goes through SetGas, which also passes it to the
 * speedometer, while the brake flag is written directly. Without a "Car" object the button
 * handlers do nothing, but Update still records the keys.
 */
#include "game/driving/gas_brake.h"

#include <array>

#include "game/driving/speedometer.h"
#include "platform/input/input.h"

using engine::Key;

namespace {
bool VehicleExists() { return engine::GameObject::FindWithTag("Car") != nullptr; }

constexpr std::array kGasKeys{Key::Right, Key::Up, Key::D, Key::W, Key::PadA, Key::PadRightTrigger};
constexpr std::array kBrakeKeys{Key::Z, Key::Left, Key::Down, Key::A, Key::S, Key::PadB, Key::PadLeftTrigger};

template <size_t N>
bool AnyHeld(const std::array<Key, N>& keys) {
  for (Key k : keys)
    if (engine::Input::GetKey(k)) return true;
  return false;
}
template <size_t N>
bool AnyWent(const std::array<Key, N>& keys, bool down) {
  for (Key k : keys)
    if (down ? engine::Input::GetKeyDown(k) : engine::Input::GetKeyUp(k)) return true;
  return false;
}
}  // namespace

void GasBrake::SetGas(bool down) {
  Gas = down;
  Speedometer::boolean = down;
}

void GasBrake::MajuDown() {
  if (!VehicleExists()) return;
  gasPointer = true;
  SetGas(true);
}

void GasBrake::MajuUp() {
  if (!VehicleExists()) return;
  gasPointer = false;
  // Letting go of the button keeps the gas on while a key still holds it.
  SetGas(gasKeys);
}

void GasBrake::BrakeDown() {
  if (!VehicleExists()) return;
  brakePointer = true;
  Brake = true;
}

void GasBrake::BrakeUp() {
  if (!VehicleExists()) return;
  brakePointer = false;
  Brake = brakeKeys;
}

void GasBrake::Update() {
  // Only changes are acted on, so a pedal held on screen is not let go by a
  // key that was never pressed.
  if (!engine::Input::anyKeyDown() && !engine::Input::anyKeyUp()) return;
  if (AnyWent(kGasKeys, true) || AnyWent(kGasKeys, false)) {
    // The whole set is read again because one key's release says nothing of the others: with Right
    // and D held, letting D go leaves this true.
    gasKeys = AnyHeld(kGasKeys);
    if (VehicleExists()) SetGas(gasKeys || gasPointer);
  }
  if (AnyWent(kBrakeKeys, true) || AnyWent(kBrakeKeys, false)) {
    brakeKeys = AnyHeld(kBrakeKeys);
    Brake = brakeKeys || brakePointer;
  }
}
