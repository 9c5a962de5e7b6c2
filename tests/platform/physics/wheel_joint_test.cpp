// Wheel joints: motor direction and units, free rolling, suspension.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/physics_test_util.h"

using namespace engine;
using namespace physics_test;

namespace {

// Cars built from the physics test helpers stand on a chain of ground, and the tests read back
// what their wheel joints do over a number of fixed steps. Settings given inside Build are kept by
// the joint component, and the joint itself comes into being in the next step. Tests that measure
// motion therefore step first or compare against a known start. Speeds are in degrees per second,
// and a negative one rolls the car towards +x.
struct DriveCase {
  const char* name;
  float motorSpeed;  // degrees per second
  float direction;   // expected sign of the travel along x
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class Drive : public PhysicsTest, public ::testing::WithParamInterface<DriveCase> {};

// Both signs share the same checks because each one is multiplied by direction: at 360 the car
// moves towards -x, and two negatives give a positive distance.
TEST_P(Drive, MotorSpeedSignPicksTheDirection) {
  const DriveCase& c = GetParam();
  Car car;
  Build([&] {
    MakeFlatGround();
    car = MakeCar(0);
  });
  Steps(25);  // settle on the springs
  const float startX = car.body->position().x;
  car.Drive(c.motorSpeed);
  Steps(100);
  const float travelled = car.body->position().x - startX;
  // One turn a second on a 0.4 m wheel rolls 2.5 m a second at most: 5 m in 2 s.
  EXPECT_GT(travelled * c.direction, 3.0f) << travelled;
  // The circumference is 2 * pi * 0.4 = 2.513 m, so 100 steps of 0.02 s allow 5.03 m without slip;
  // 5.1 leaves a little room.
  EXPECT_LT(std::fabs(travelled), 5.1f);
  EXPECT_NEAR(car.front->jointSpeed(), c.motorSpeed, 10.0f) << "the wheel turns at the commanded speed";
  EXPECT_LT(car.frontWheel->angularVelocity() * c.direction, 0) << "clockwise rolls towards +x";
  EXPECT_EQ(car.front->motor().motorSpeed, c.motorSpeed) << "kept in degrees, as set";
}

INSTANTIATE_TEST_SUITE_P(WheelJoint, Drive,
                         ::testing::Values(DriveCase{"NegativeDrivesTowardsPlusX", -360, 1},
                                           DriveCase{"PositiveDrivesTowardsMinusX", 360, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, WithoutTheMotorTheCarRollsFreelyAndWithASpeedOfZeroItHolds) {
  // A gentle downhill: motors off, the car rolls away; motors on at 0, it stays.
  Car rolling, held;
  const float slope = std::tan(5.0f * 3.14159265f / 180.0f);
  Build([&] {
    // Points run left to right to keep the solid side below; the line falls from about +3.5 to
    // -3.5, so downhill is +x.
    MakeGround({{-40, 40 * slope}, {40, -40 * slope}});
    rolling = MakeCar(-10, 10 * slope, "Rolling");
    held = MakeCar(10, -10 * slope, "Held");
  });
  held.Drive(0);
  // The speed stays set while the motors are switched off, so the test shows that the switch
  // decides and not a speed of zero.
  rolling.Drive(-360);
  rolling.front->SetUseMotor(false);
  rolling.back->SetUseMotor(false);
  EXPECT_FALSE(rolling.front->useMotor());
  Steps(150);
  EXPECT_GT(rolling.body->position().x, -7.5f) << "rolled down the hill";
  EXPECT_NEAR(held.body->position().x, 10.0f, 0.3f) << "held by the motor at speed 0";
}

TEST_F(PhysicsTest, TheMotorSettingsReachTheJointBeforeAndAfterItIsBuilt) {
  Car car;
  Build([&] {
    MakeFlatGround();
    car = MakeCar(0);
    car.Drive(-180);  // before the joint exists
  });
  EXPECT_FALSE(car.front->connected()) << "built before the first step";
  Steps(1);
  EXPECT_TRUE(car.front->connected());
  Steps(75);
  EXPECT_NEAR(car.front->jointSpeed(), -180, 10);
  car.Drive(-720);
  Steps(1);
  // Read one step after the jump from -180 to -720, while the wheel still has to gain speed and
  // the torque is large enough to have a clear sign.
  EXPECT_LT(car.front->GetMotorTorque(0.02f), 0) << "the motor winds the wheel up clockwise";
  Steps(50);
  EXPECT_NEAR(car.front->jointSpeed(), -720, 20);
}

TEST_F(PhysicsTest, SuspensionSpringsUnderLoadAndAZeroFrequencyAxleIsRigid) {
  Car soft, rigid;
  Build([&] {
    MakeFlatGround();
    soft = MakeCar(-10, 0, "Soft");
    rigid = MakeCar(10, 0, "Rigid");
    rigid.front->SetSuspensionFrequency(0);
    rigid.back->SetSuspensionFrequency(0);
  });
  Steps(100);
  // The chassis anchor sinks below the wheel: the wheel rides up the axis.
  EXPECT_GT(soft.front->jointTranslation(), 0.01f) << "the body sank onto its springs";
  EXPECT_NEAR(rigid.front->jointTranslation(), 0, 0.01f);
  EXPECT_NEAR(rigid.body->position().y, 0.9f, 0.03f);
}

TEST_F(PhysicsTest, TheAutoConnectedAnchorIsTheWheelPointAtTheChassisAnchor) {
  Car car;
  Build([&] {
    MakeFlatGround();
    car = MakeCar(0);
  });
  Steps(1);
  const Vector2 a = car.front->connectedAnchor();
  // The wheel's centre sits on the chassis anchor, so the derived point is the origin in wheel
  // coordinates.
  EXPECT_NEAR(a.x, 0, 1e-4f);
  EXPECT_NEAR(a.y, 0, 1e-4f);
  EXPECT_TRUE(car.front->autoConfigureConnectedAnchor());
  // Setting the anchor by hand turns the automatic one off and drops the built joint, which the
  // next step makes again.
  car.front->SetConnectedAnchor({0.1f, 0});
  EXPECT_FALSE(car.front->autoConfigureConnectedAnchor());
  EXPECT_FALSE(car.front->connected()) << "rebuilt before the next step";
  Steps(1);
  EXPECT_TRUE(car.front->connected());
}

}  // namespace
