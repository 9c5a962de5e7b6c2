#include "game/driving/cars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "game/audio/audio_manager.h"
#include "game/driving/blur.h"
#include "game/driving/gas_brake.h"
#include "game/driving/health_bar.h"
#include "game/driving/level_end.h"
#include "game/driving/score.h"
#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "game/state/wallet.h"
#include "platform/prefs/prefs.h"

using engine::Prefs;

namespace {
constexpr float kMaxTorque = 10000;
constexpr float kFinishDeceleration = 4.5f;  // m/s², the stop in the run-out after the finish

struct CoinTag {
  std::string_view tag;
  int value;
};
constexpr std::array<CoinTag, 6> kCoins{
    {{"Koin1", 1}, {"Koin5", 5}, {"Koin10", 10}, {"Koin25", 25}, {"Koin50", 50}, {"Koin100", 100}}};

// The engine note follows the speed every step, but a change no one could
// hear is not sent on: each send works the source's gains out again and locks
// the mixer. A pitch step of a fifth of a percent is about three cents; a
// blend step of 0.002 moves the level by at most a tenth of a dB (at full
// blend, heard from beyond the sound's reach) and its lean by 0.1 %. Small
// changes add up until they are heard, and either end of a range is always
// sent, so a settled note is exact.
constexpr float kPitchStep = 0.002f;  // of the pitch playing
constexpr float kBlendStep = 0.002f;

bool Heard(float playing, float next, float step, float lo, float hi) {
  if (next == playing) return false;
  return !(std::fabs(next - playing) <= step) || next == lo || next == hi;
}
}  // namespace

void Cars::Awake() {
  index = Saved::SelectedVehicle();
  // An ownIndex of 0 means none was given, and the stored selection stands.
  if (ownIndex > 0 && index != ownIndex) index = ownIndex;
  speedCar += static_cast<float>(Saved::EngineBonus(index));
  fuel += static_cast<float>(Saved::FuelBonus(index));
  FuelEngine = fuel;
  Score::boxCount = totalBox;
}

void Cars::Start() {
  Audiosrc = GetComponent<engine::AudioSource>();
  rigid = GetComponent<engine::Rigidbody2D>();
  if (auto* src = Audiosrc.get()) {
    src->SetPitch(minPich);
    src->SetSpatialBlend(maxBlend);
  }
  fuelLow = false;
  dead = false;
}

void Cars::FuelLow() {
  fuelLow = true;
  if (auto* src = Audiosrc.get()) {
    src->SetPitch(0.6f);
    src->SetVolume(0.5f);
  }
}

void Cars::DeadEngine() {
  dead = true;
  if (auto* src = Audiosrc.get()) src->SetMute(true);
}

void Cars::LifeEngine() {
  // dead is left alone, and FixedUpdate keeps coasting while either flag is set.
  fuelLow = false;
  if (auto* src = Audiosrc.get()) {
    src->SetMute(false);
    src->SetPitch(1);
    src->SetVolume(1);
  }
}

void Cars::FixedUpdate() {
  if (auto* body = rigid.get()) speedometerCars = body->velocity().magnitude() * 3.6f;
  if (LevelEnd::finished) {
    BrakeToRest();
    DeadEngine();
    return;
  }
  if (fuelLow || dead) {
    UpGasbrake();
    return;
  }
  if (auto* src = Audiosrc.get()) {
    const float kmh = speedometerCars;
    const float pitch = std::clamp(kmh / maxSpeed + pich, minPich, maxPich);
    const float mix = std::clamp(blend - kmh / maxSpeed, minBlend, maxBlend);
    if (Heard(src->pitch(), pitch, kPitchStep * std::fabs(src->pitch()), minPich, maxPich) ||
        Heard(src->spatialBlend(), mix, kBlendStep, minBlend, maxBlend))
      src->SetPitchAndSpatialBlend(pitch, mix);
  }
  if (GasBrake::Gas) {
    Gas();
    GasSound();
  } else if (GasBrake::Brake) {
    Brake();
  } else {
    UpGasbrake();
    GasSoundUp();
  }
}

void Cars::DriveBoth(float motorSpeed) {
  for (auto* joint : {Wheels.get(), backWheels.get()}) {
    if (!joint) continue;
    joint->SetUseMotor(true);
    joint->SetMotor({motorSpeed, kMaxTorque});
  }
}

void Cars::Gas() {
  DriveBoth(-speedCar);
  getSpeedWheels = -speedCar;
}

void Cars::Brake() {
  // getSpeedWheels keeps the last driven direction, negative for forward. Once reversing has begun
  // it is positive, so passing 3 km/h backwards does not hold the wheels.
  if (speedometerCars >= 3 && getSpeedWheels < 0) {
    // Still rolling forward: hold the wheels; below 3 km/h the same pedal reverses.
    GasSoundUp();
    // A motor running at speed 0 resists turning, whereas UpGasbrake switches it off and lets the
    // wheels roll.
    DriveBoth(0);
    return;
  }
  DriveBoth(speedCar);
  getSpeedWheels = speedCar;
  GasSound();
}

void Cars::BrakeToRest() {
  // The engine is off after the finish, but a vehicle left rolling free runs
  // away behind the results panel. The wheels are held with just enough
  // torque for a firm stop, not a lock that would tip the vehicle on its nose.
  if (finishTorque <= 0) {
    float mass = 0, radius = 0;
    for (auto* rb : gameObject().GetComponentsInChildren<engine::Rigidbody2D>()) mass += rb->mass();
    for (auto* joint : {Wheels.get(), backWheels.get()}) {
      if (!joint || !joint->connectedBody()) continue;
      if (auto* circle = joint->connectedBody()->GetComponent<engine::CircleCollider2D>())
        radius = std::max(radius, circle->radius());
    }
    // Mass 10 and radius 0.5 give 4.5 * 10 * 0.5 / 2 = 11.25 for each of the two wheels. The
    // minimum of 1 also makes the result positive, so it is worked out only once.
    finishTorque = std::max(1.0f, kFinishDeceleration * mass * std::max(radius, 0.1f) / 2);
  }
  for (auto* joint : {Wheels.get(), backWheels.get()}) {
    if (!joint) continue;
    joint->SetUseMotor(true);
    joint->SetMotor({0, finishTorque});
  }
}

void Cars::UpGasbrake() {
  for (auto* joint : {Wheels.get(), backWheels.get()})
    if (joint) joint->SetUseMotor(false);
}

void Cars::GasSound() {
  const float d = Add * engine::Time::deltaTime;
  // Tested before the step, so pich can pass its limit by one d; FixedUpdate clamps what is heard.
  if (pich <= maxPich) pich += d;
  if (blend >= minBlend) blend -= d;
}

void Cars::GasSoundUp() {
  const float d = Add * engine::Time::deltaTime;
  if (pich >= minPich) pich -= d;
  if (blend <= maxBlend) blend += d;
}

void Cars::OnTriggerEnter2D(engine::Collider2D& other) {
  if (dead) return;
  const std::string& tag = other.gameObject().tag();
  auto fade = [&] { Blur::FadeOut(other.gameObject()); };
  for (const CoinTag& coin : kCoins) {
    if (tag == coin.tag) {
      Score::Coins = Wallet::SaturatingAdd(Score::Coins, coin.value);
      fade();
      AudioManager::Playshot("Coin");
      return;
    }
  }
  if (tag == "Berlian") {
    Score::BerlianScore = Wallet::SaturatingAdd(Score::BerlianScore, 1);
    fade();
    AudioManager::Playshot("Gems");
  } else if (tag == "Fuel") {
    // No reset of `dead` here: a dead vehicle returned above, so dead is final
    // and a can only brings a coasting engine back (through the gauge).
    HealthBar::ResetFuel();
    fade();
    AudioManager::Playshot("Fuel");
  }
}
