#pragma once
// A wheel on a sprung axle. The component sits on the chassis (it needs a
// Rigidbody2D on its own object) and `connectedBody` is the wheel. The wheel
// spins freely about the anchor and slides along `axis` (the suspension, in
// the chassis frame; default up) against a spring of the given frequency and
// damping ratio; a frequency of 0 makes the axle rigid.
//
// Motor speed is in degrees per second of the wheel relative to the chassis,
// counter-clockwise positive as all rotations: a negative speed turns the wheel
// clockwise, which rolls it towards +x.
//
// The Box2D joint is built before the next physics step once both bodies
// exist, so a builder may add the joint, its connected body and the poses in
// any order. Destroying the joint component, either body or the scene, in any
// order, is safe; a joint whose connected body was destroyed stays
// disconnected until another is set.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class b2Joint;

namespace engine {
namespace detail {
class PhysicsWorld;
}
class Rigidbody2D;

struct JointMotor2D {
  float motorSpeed = 0;          // degrees per second
  float maxMotorTorque = 10000;  // N·m
  constexpr bool operator==(const JointMotor2D&) const = default;
};

class WheelJoint2D : public Component {
 public:
  ~WheelJoint2D() override;

  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody2D* wheel);
  // On the chassis, in its object's local space.
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 local);
  // On the wheel, in its object's local space. While auto-configured (the
  // default) it is taken, when the joint is built, as the wheel point lying at
  // the chassis anchor; setting it switches that off.
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 local);
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  Vector2 axis() const { return axis_; }
  void SetAxis(Vector2 axis);
  float suspensionFrequency() const { return frequency_; }  // Hz
  void SetSuspensionFrequency(float hertz);
  float suspensionDampingRatio() const { return dampingRatio_; }
  void SetSuspensionDampingRatio(float ratio);
  bool enableCollision() const { return collideConnected_; }
  void SetEnableCollision(bool collide);

  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor);

  // True while the Box2D joint exists.
  bool connected() const { return joint_ != nullptr; }
  // Wheel speed relative to the chassis, degrees per second.
  float jointSpeed() const;
  // Suspension travel along the axis from the anchor, metres.
  float jointTranslation() const;
  // Torque the motor applied in the last step of length `timeStep`.
  float GetMotorTorque(float timeStep) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::PhysicsWorld;

  void Register();
  void Unregister();
  void TryBuild();
  void DestroyJoint();
  void Rebuild();
  void ApplySpring();
  void ApplyMotor();
  void RefreshSpring();
  void WarnOnce(const char* problem);
  void JointGone();    // Box2D destroyed it with one of its bodies
  void ForgetWorld();  // the world went first

  Ref<Rigidbody2D> connected_;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConnectedAnchor_ = true;
  Vector2 axis_{0, 1};
  float frequency_ = 2;
  float dampingRatio_ = 0.7f;
  bool collideConnected_ = false;
  bool useMotor_ = false;
  JointMotor2D motor_;

  b2Joint* joint_ = nullptr;
  detail::PhysicsWorld* world_ = nullptr;
  float springMassA_ = -1;
  float springMassB_ = -1;
  bool warned_ = false;
};

}  // namespace engine
