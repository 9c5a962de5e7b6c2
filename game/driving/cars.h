#pragma once
// The player's vehicle: drives its two wheel joints from the pedals, measures
// its speed, plays the engine sound and holds the engine state flags.
#include "platform/audio/audio_source.h"
#include "platform/core/all.h"
#include "platform/physics/all.h"

class Cars : public engine::Component {
 public:
  // Scene settings, per vehicle.
  engine::Ref<engine::WheelJoint2D> Wheels;      // front wheel
  engine::Ref<engine::WheelJoint2D> backWheels;  // back wheel
  float speedCar = 0;                            // motor speed, degrees per second (engine bonus added at creation)
  float fuel = 0;                                // tank (fuel bonus added at creation)
  int totalBox = 0;
  // The vehicle number this object was built for. When the stored selection
  // names no vehicle, the level runs vehicle 1 and its upgrades must be vehicle 1's.
  int ownIndex = 0;

  // One vehicle at a time.
  static inline engine::Ref<engine::AudioSource> Audiosrc;
  static inline engine::Ref<engine::Rigidbody2D> rigid;
  static inline engine::RunValue<float> speedometerCars{0};
  static inline engine::RunValue<float> FuelEngine{0};
  static inline engine::RunValue<bool> fuelLow{false};
  static inline engine::RunValue<bool> dead{false};

  static void FuelLow();
  static void DeadEngine();
  static void LifeEngine();

  // Test and autopilot views of the private drive state.
  float motorCommand() const { return getSpeedWheels; }
  int vehicleIndex() const { return index; }

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void Gas();
  void Brake();
  void UpGasbrake();
  void BrakeToRest();
  void GasSound();
  void GasSoundUp();
  void DriveBoth(float motorSpeed);

  // Engine-sound tuning.
  float pich = 1;
  float blend = 0;
  float maxSpeed = 40;
  float Add = 5;
  float maxPich = 2;
  float minPich = 1;
  float maxBlend = 0.8f;
  float minBlend = 0;

  float getSpeedWheels = 0;
  float finishTorque = 0;  // worked out at the finish from the vehicle's mass
  int index = 0;
};
