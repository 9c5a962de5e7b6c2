// The vehicle, its pedals and the engine sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/content/content.h"
#include "game/driving/cars.h"
#include "game/driving/gas_brake.h"
#include "game/driving/speedometer.h"
#include "game/scenes/vehicle_builder.h"
#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/physics/all.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/standard_hooks.h"
#include "tests/support/headless.h"

using engine::GameObject;

namespace {

constexpr double kStep = 0.02;  // one physics step per frame

// A vehicle on a long flat road, pedals driven by setting the flags directly.
class Driving : public test::Headless {
 protected:
  // Zero leaves the speed that the content gives vehicle 1. A positive value replaces it in the
  // local copy only, so the definition held by the content is not changed.
  void Build(float speedCar = 0) {
    engine::InstallStandardHooks();
    VehicleDef def = *Content().Vehicle(1);
    if (speedCar > 0) def.speedCar = speedCar;
    // body is set inside this callback, so it is null until StartScene has run it. That is why
    // cars is looked up afterwards, and why a test must call Build before it touches body, cars,
    // Front() or Back().
    StartScene([this, def] {
      auto* ground = GameObject::Create("Ground");
      ground->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-100, 0}, {400, 0}});
      // The body starts 0.02 above its ride height, so the wheels drop onto the road instead of
      // starting inside it.
      body = BuildVehicle(def, {}, {0, RideHeight(def) + 0.02f}, nullptr);
      GameObject::Create("Pedals")->AddComponent<GasBrake>();
    });
    cars = body->GetComponent<Cars>();
    // 25 steps of 0.02 s give the springs half a second to come to rest.
    Frames(25, kStep);  // settle on the suspension
  }
  engine::WheelJoint2D& Front() { return *cars->Wheels; }
  engine::WheelJoint2D& Back() { return *cars->backWheels; }
  // Takes km/h and sets m/s: 36 becomes 10, and a negative value rolls the vehicle backwards. The
  // vertical speed is set to zero as well.
  void SetSpeedKmh(float kmh) { body->GetComponent<engine::Rigidbody2D>()->SetVelocity({kmh / 3.6f, 0}); }

  GameObject* body = nullptr;
  Cars* cars = nullptr;
};

struct PedalCase {
  const char* name;
  bool gasFirst;      // a forward command before the test step
  bool reverseFirst;  // a reverse command before the test step
  float kmh;          // speed set just before the test step (negative: backwards)
  bool gas, brake;
  bool motor;       // expected motor state after the step
  float motorSign;  // -1 drive forward, 0 hold, +1 reverse
};

// googletest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const PedalCase& c, std::ostream* os) { *os << c.name; }

class Pedals : public Driving, public ::testing::WithParamInterface<PedalCase> {};

// Each case may give an earlier command, then sets the speed and the pedals and runs a single
// physics step. The motors are read right after that step, so the result depends only on the
// earlier command, the speed and the two flags.
TEST_P(Pedals, DriveTheWheelMotorsEveryPhysicsStep) {
  const PedalCase& c = GetParam();
  Build();
  // The flag is down for one step and then cleared. Only what the vehicle remembers of that step
  // can influence the one under test.
  if (c.gasFirst) {
    GasBrake::Gas = true;
    Frames(1, kStep);
    GasBrake::Gas = false;
  }
  if (c.reverseFirst) {
    // Standing still, the brake asks for reverse. At speed it would hold the wheels instead, and
    // no reverse command would have been given.
    SetSpeedKmh(0);
    GasBrake::Brake = true;
    Frames(1, kStep);
    GasBrake::Brake = false;
  }
  // Set after the earlier commands, because their step may have changed the speed.
  SetSpeedKmh(c.kmh);
  GasBrake::Gas = c.gas;
  GasBrake::Brake = c.brake;
  Frames(1, kStep);
  for (auto* joint : {&Front(), &Back()}) {
    EXPECT_EQ(joint->useMotor(), c.motor);
    // With the motor off its torque and speed have no effect, so they are not checked and
    // motorSign is ignored.
    if (!c.motor) continue;
    EXPECT_EQ(joint->motor().maxMotorTorque, 10000);
    // The sign turns the vehicle's own speed into the expected one: -1 gives -speedCar and +1
    // gives speedCar. 0 asks for a standing wheel at the full torque of 10000, which is how the
    // brake holds.
    EXPECT_FLOAT_EQ(joint->motor().motorSpeed, c.motorSign * cars->speedCar);
  }
}

// The 4 and 2 km/h cases lie on either side of the 3 km/h limit and differ in nothing else, so
// together they pin the switch from holding to reversing. The case at -8 km/h is also beyond 3
// km/h in size, but there the vehicle already rolls backwards after a reverse command, so the
// motor goes on reversing.
INSTANTIATE_TEST_SUITE_P(
    Cars, Pedals,
    ::testing::Values(PedalCase{"GasDrivesForward", false, false, 0, true, false, true, -1},
                      PedalCase{"GasBeatsBrake", false, false, 10, true, true, true, -1},
                      PedalCase{"BrakeAtSpeedAfterGasHoldsTheWheels", true, false, 4, false, true, true, 0},
                      PedalCase{"BrakeBelowThreeKmhAfterGasReverses", true, false, 2, false, true, true, 1},
                      PedalCase{"BrakeRollingBackAfterReverseKeepsReversing", false, true, -8, false, true, true, 1},
                      PedalCase{"NoPedalLetsTheWheelsRollFree", true, false, 10, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored upgrade is added to the vehicle's own speed: 300 + 20 = 320. The same total must then
// appear with a minus sign under gas and with a plus sign in reverse.
TEST_F(Driving, EngineUpgradesAddToTheMotorSpeedOfTheSelectedVehicle) {
  engine::Prefs::SetInt("Engine Cars1", 20);
  Build(300);
  EXPECT_FLOAT_EQ(cars->speedCar, 320);
  GasBrake::Gas = true;
  Frames(1, kStep);
  EXPECT_FLOAT_EQ(Front().motor().motorSpeed, -320);
  GasBrake::Gas = false;
  // The gas step may have left some forward speed, so it is removed to make the brake reverse and
  // not hold.
  SetSpeedKmh(0);
  GasBrake::Brake = true;
  Frames(1, kStep);
  EXPECT_FLOAT_EQ(Back().motor().motorSpeed, 320);
}

// 100 steps are two seconds of full gas, in which the vehicle must gain more than 5 units and the
// shared speedometer value must pass 10.
TEST_F(Driving, GasMovesTheVehicleTowardsTheFinish) {
  Build();
  const float x0 = body->transform().position().x;
  GasBrake::Gas = true;
  Frames(100, kStep);
  EXPECT_GT(body->transform().position().x, x0 + 5);
  EXPECT_GT(Cars::speedometerCars, 10.0f);
}

// Pitch and spatial blend move in opposite directions. One second of gas brings the pitch above 1
// and the blend to 0.8 at most; two seconds without gas lower the pitch by more than 0.3, though
// never below 1, and the blend must be above 0.3.
TEST_F(Driving, ReleasingThePedalsLowersThePitchTowardsItsFloor) {
  Build();
  GasBrake::Gas = true;
  Frames(50, kStep);
  const float revving = Cars::Audiosrc->pitch();
  EXPECT_GT(revving, 1.0f);
  EXPECT_LE(revving, 2.0f);
  EXPECT_LE(Cars::Audiosrc->spatialBlend(), 0.8f);
  GasBrake::Gas = false;
  SetSpeedKmh(0);
  Frames(100, kStep);
  EXPECT_LT(Cars::Audiosrc->pitch(), revving - 0.3f) << "the throttle part falls at 5 per second";
  EXPECT_GE(Cars::Audiosrc->pitch(), 1.0f);
  EXPECT_GT(Cars::Audiosrc->spatialBlend(), 0.3f);
}

// The note reaches the mixer only when it has changed audibly, so what plays
// may lag what the engine asks for, but never by more than a step too small to
// hear, and the ends of its range (the rev limit, idle) are reached exactly.
TEST_F(Driving, TheEngineNoteThatPlaysFollowsTheSpeedWithinAnInaudibleStep) {
  Build();
  engine::AudioSource& src = *Cars::Audiosrc;
  auto playing = [&] {
    const auto params = engine::Mixer::Get().ParamsOf(src.instanceId());
    EXPECT_TRUE(params.has_value()) << "the engine sound plays";
    return params ? params->pitch : 0.0f;
  };
  GasBrake::Gas = true;
  Frames(50, kStep);
  EXPECT_EQ(playing(), 2.0f) << "full revs, exactly";
  EXPECT_EQ(src.spatialBlend(), 0.0f);
  GasBrake::Gas = false;
  for (int i = 0; i < 100; ++i) {
    SetSpeedKmh(0);
    Frames(1, kStep);
  }
  EXPECT_EQ(playing(), 1.0f) << "idle, exactly";
  EXPECT_EQ(src.spatialBlend(), 0.8f);

  // Coasting, the throttle part of the note has settled: the pitch is the
  // speed over 40 km/h plus a constant, held between 1 and 2. Ramps of the
  // speed slower than an audible step per physics step, up past the rev
  // limit and down to a stop, so that most steps send nothing.
  struct Ramp {
    float fromKmh, toKmh, end;
  };
  for (const Ramp r : {Ramp{12, 60, 2.0f}, Ramp{60, 0, 1.0f}}) {
    constexpr int kSteps = 800;
    float base = NAN;  // the note less its speed part, known from a send inside the range
    float last = playing();
    int sends = 0;
    for (int i = 0; i <= kSteps; ++i) {
      SetSpeedKmh(r.fromKmh + (r.toKmh - r.fromKmh) * static_cast<float>(i) / kSteps);
      Frames(1, kStep);
      const float now = playing(), speedPart = Cars::speedometerCars / 40;
      if (now != last) {
        ++sends;
        if (now > 1 && now < 2) base = now - speedPart;
      }
      last = now;
      if (std::isnan(base)) continue;
      const float asked = std::clamp(base + speedPart, 1.0f, 2.0f);
      ASSERT_LE(std::fabs(asked - now), 0.0021f * now + 1e-4f) << "step " << i << " from " << r.fromKmh << " km/h";
    }
    EXPECT_GT(sends, 20) << "the note moved with the speed";
    EXPECT_LT(sends, kSteps / 2) << "a step too small to hear is not sent";
    EXPECT_EQ(playing(), r.end) << "the end of the range, exactly";
  }
}

// The states are set through static calls that act on the current vehicle's sound source, so Build
// must come first. Pitch, volume and mute are read with no frame in between and must therefore
// change within the call itself.
TEST_F(Driving, EngineStatesSetTheSound) {
  Build();
  Cars::FuelLow();
  EXPECT_TRUE(Cars::fuelLow);
  EXPECT_FLOAT_EQ(Cars::Audiosrc->pitch(), 0.6f);
  EXPECT_FLOAT_EQ(Cars::Audiosrc->volume(), 0.5f);
  // Gas would normally switch the motors on in this one step. Here the low fuel state must
  // overrule it.
  GasBrake::Gas = true;
  Frames(1, kStep);
  EXPECT_FALSE(Front().useMotor()) << "a coasting engine drives nothing";
  Cars::LifeEngine();
  EXPECT_FALSE(Cars::fuelLow);
  EXPECT_FLOAT_EQ(Cars::Audiosrc->pitch(), 1.0f);
  Cars::DeadEngine();
  EXPECT_TRUE(Cars::Audiosrc->mute());
}

// Build is not used, so the scene holds the pedals alone and the input hooks have to be installed
// here. The presses must leave the static flags down, since a flag set now would have no vehicle
// to act on.
TEST_F(Driving, ThePedalsChangeNothingWithoutAVehicle) {
  engine::InstallStandardHooks();
  GasBrake* pedals = nullptr;
  StartScene([&] { pedals = GameObject::Create("Pedals")->AddComponent<GasBrake>(); });
  pedals->MajuDown();
  pedals->BrakeDown();
  EXPECT_FALSE(GasBrake::Gas);
  EXPECT_FALSE(GasBrake::Brake);
  EXPECT_FALSE(Speedometer::boolean);
}

// Both flags are false for a key that must work neither pedal.
struct KeyCase {
  engine::Key key;
  bool gas, brake;
};

class Keys : public Driving, public ::testing::WithParamInterface<KeyCase> {};

// A key event is queued and takes effect in the next frame. The three further frames send no new
// event, so the pedal must stay down from the held state alone.
TEST_P(Keys, WorkThePedalsWhileHeld) {
  const KeyCase& c = GetParam();
  Build();
  engine::Input::QueueKeyDown(c.key);
  Frames(1, kStep);
  EXPECT_EQ(GasBrake::Gas, c.gas);
  EXPECT_EQ(GasBrake::Brake, c.brake);
  Frames(3, kStep);
  EXPECT_EQ(GasBrake::Gas, c.gas) << "held, it stays down";
  engine::Input::QueueKeyUp(c.key);
  Frames(1, kStep);
  EXPECT_FALSE(GasBrake::Gas);
  EXPECT_FALSE(GasBrake::Brake);
}

using engine::Key;
// Six inputs give gas and seven give the brake. Space and Return stand for keys that are not bound
// to a pedal.
INSTANTIATE_TEST_SUITE_P(Cars, Keys,
                         ::testing::Values(KeyCase{Key::Right, true, false}, KeyCase{Key::Up, true, false},
                                           KeyCase{Key::D, true, false}, KeyCase{Key::W, true, false},
                                           KeyCase{Key::PadA, true, false}, KeyCase{Key::PadRightTrigger, true, false},
                                           KeyCase{Key::Z, false, true}, KeyCase{Key::Left, false, true},
                                           KeyCase{Key::Down, false, true}, KeyCase{Key::A, false, true},
                                           KeyCase{Key::S, false, true}, KeyCase{Key::PadB, false, true},
                                           KeyCase{Key::PadLeftTrigger, false, true}, KeyCase{Key::Space, false, false},
                                           KeyCase{Key::Return, false, false}));

// Several inputs can hold one pedal, and it comes up only with the last of them. The gas is held
// first by the screen pedal and Up, then by the screen pedal, W and D, and at the end by D alone.
TEST_F(Driving, APedalIsDownWhileAnyOfItsInputsIs) {
  Build();
  auto* pedals = GameObject::Find("Pedals")->GetComponent<GasBrake>();
  pedals->MajuDown();  // the on-screen pedal
  engine::Input::QueueKeyDown(Key::Up);
  Frames(1, kStep);
  engine::Input::QueueKeyUp(Key::Up);
  Frames(1, kStep);
  EXPECT_TRUE(GasBrake::Gas) << "the pedal on screen is still held";
  // W and D go down before the screen pedal is let go, so the gas is held without a gap.
  engine::Input::QueueKeyDown(Key::W);
  engine::Input::QueueKeyDown(Key::D);
  Frames(1, kStep);
  pedals->MajuUp();
  engine::Input::QueueKeyUp(Key::W);
  Frames(1, kStep);
  EXPECT_TRUE(GasBrake::Gas) << "D is still held";
  engine::Input::QueueKeyUp(Key::D);
  Frames(1, kStep);
  EXPECT_FALSE(GasBrake::Gas);
  // A key that goes up without having been pressed leaves a held pedal alone.
  pedals->BrakeDown();
  engine::Input::QueueKeyUp(Key::Z);
  Frames(1, kStep);
  EXPECT_TRUE(GasBrake::Brake);
}

// 77 matches no vehicle, so the index falls back to 1 and the upgrade stored for vehicle 1 counts:
// its own fuel plus 15. Both values are stored before Build, since the results are read right
// after it.
TEST_F(Driving, AStoredSelectionThatNamesNoVehicleUsesVehicleOnesUpgrades) {
  engine::Prefs::SetInt("SELECT Cars", 77);
  engine::Prefs::SetInt("Fuel Cars1", 15);
  Build();
  EXPECT_EQ(cars->vehicleIndex(), 1);
  EXPECT_FLOAT_EQ(Cars::FuelEngine, Content().Vehicle(1)->fuel + 15);
}

}  // namespace
