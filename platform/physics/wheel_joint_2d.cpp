/*
 * Keeps one Box2D wheel joint in step with the component's settings. Enabling registers with the
 * physics world, and TryBuild then makes the joint once both bodies can be had. Setters that
 * change the geometry or the connected body drop the joint so that it is built anew, while spring
 * and motor setters write into the live one. A null joint_ means no Box2D joint is held; settings
 * made then stay in the fields until the next build.
 */
#include "platform/physics/wheel_joint_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/body_link.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// A world point in the frame of the body that follows `t` (position and rotation).
b2Vec2 InBodyFrame(const Transform& t, Vector2 world) {
  // Scale is not taken out, so the result keeps world lengths. For a body at (2, 0) turned 90
  // degrees, the world point (2, 1) gives d = (0, 1) and comes out as (1, 0).
  const Vector2 d = world - t.position().xy();
  const float turn = -t.rotationZ() * kDegToRad;
  const float c = std::cos(turn), s = std::sin(turn);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The unchecked cast holds because joint_ is only ever created from a b2WheelJointDef, in
// TryBuild.
b2WheelJoint* AsWheel(b2Joint* j) { return static_cast<b2WheelJoint*>(j); }

}  // namespace

WheelJoint2D::~WheelJoint2D() { Unregister(); }

void WheelJoint2D::OnEnable() { Register(); }
void WheelJoint2D::OnDisable() { Unregister(); }
void WheelJoint2D::OnDestroy() { Unregister(); }

void WheelJoint2D::Register() {
  if (world_) return;
  world_ = detail::PhysicsWorld::Of(gameObject(), true);
  if (world_) world_->AddJoint(*this);
}

void WheelJoint2D::Unregister() {
  // Must come before world_ is cleared, since the Box2D joint is destroyed through it. A second
  // call, as from the destructor after OnDestroy, finds both pointers null and does nothing.
  DestroyJoint();
  if (world_) world_->RemoveJoint(*this);
  world_ = nullptr;
}

void WheelJoint2D::DestroyJoint() {
  if (joint_ && world_) world_->box2d().DestroyJoint(joint_);
  joint_ = nullptr;
  springMassA_ = springMassB_ = -1;
}

// Box2D has already freed the joint here, so destroying it again would be a double free. world_
// stays set, which lets TryBuild make another.
void WheelJoint2D::JointGone() {
  joint_ = nullptr;
  springMassA_ = springMassB_ = -1;
}

// Makes no call into the world, and leaves a later Unregister nothing to reach for.
void WheelJoint2D::ForgetWorld() {
  joint_ = nullptr;
  world_ = nullptr;
}

void WheelJoint2D::Rebuild() { DestroyJoint(); }  // built again before the next step

void WheelJoint2D::TryBuild() {
  // The early returns leave joint_ null, so a later call tries again.
  if (joint_ || !world_) return;
  Rigidbody2D* wheel = connected_.get();
  if (!wheel) return;
  Rigidbody2D* chassis = GetComponent<Rigidbody2D>();
  if (!chassis || chassis == wheel) {
    WarnOnce(chassis ? "is connected to its own body" : "needs a Rigidbody2D on its own object");
    return;
  }
  detail::BodyLink* a = chassis->EnsureBody();
  detail::BodyLink* b = wheel->EnsureBody();
  if (!a || !b) return;  // a body on an inactive object: built once it is active
  // Box2D can only join bodies that live in the same b2World.
  if (a->world != world_ || b->world != world_) {
    WarnOnce("is connected to a body of another scene");
    return;
  }

  const Transform& ta = transform();
  const Transform& tb = wheel->transform();
  const Vector2 worldAnchor = ta.TransformPoint(anchor_);
  // Taken from the poses at this moment, so each rebuild in automatic mode overwrites the stored
  // anchor.
  if (autoConnectedAnchor_) connectedAnchor_ = tb.InverseTransformPoint(worldAnchor);
  const float len = axis_.magnitude();
  // Scaled to unit length: (3, 4) becomes (0.6, 0.8). An axis too short to have a direction falls
  // back to up.
  const Vector2 axis = len > 1e-6f ? Vector2{axis_.x / len, axis_.y / len} : Vector2{0, 1};

  b2WheelJointDef def;
  def.bodyA = a->body;
  def.bodyB = b->body;
  def.localAnchorA = InBodyFrame(ta, worldAnchor);
  def.localAnchorB = InBodyFrame(tb, tb.TransformPoint(connectedAnchor_));
  def.localAxisA.Set(axis.x, axis.y);
  def.collideConnected = collideConnected_;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * kDegToRad;
  def.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = world_->box2d().CreateJoint(&def);
  // The spring needs the masses of both bodies, which it reads through the finished joint.
  ApplySpring();
}

void WheelJoint2D::WarnOnce(const char* problem) {
  // Build attempts repeat, so only the first problem is logged until SetConnectedBody arms the
  // warning again.
  if (warned_) return;
  warned_ = true;
  Debug::LogWarning("WheelJoint2D on '" + name() + "' " + problem + "; it holds nothing");
}

void WheelJoint2D::ApplySpring() {
  if (!joint_) return;
  b2WheelJoint* j = AsWheel(joint_);
  if (frequency_ > 0) {
    float stiffness = 0, damping = 0;
    // Uses the reduced mass of the pair: masses 3 and 1 give 0.75, so 2 Hz yields a stiffness of
    // about 118 N/m.
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    // Frees the travel again if a frequency of 0 had locked it earlier.
    j->EnableLimit(false);
  } else {
    // No spring: the axle holds the wheel at the anchor.
    j->SetStiffness(0);
    j->SetDamping(0);
    j->SetLimits(0, 0);
    j->EnableLimit(true);
  }
  springMassA_ = j->GetBodyA()->GetMass();
  springMassB_ = j->GetBodyB()->GetMass();
}

void WheelJoint2D::RefreshSpring() {
  // The spring constant is made from the masses; follow them when they change.
  b2WheelJoint* j = AsWheel(joint_);
  // Exact comparison works because the stored values are copies of GetMass(). The caller must make
  // sure that joint_ is set.
  if (j->GetBodyA()->GetMass() != springMassA_ || j->GetBodyB()->GetMass() != springMassB_) ApplySpring();
}

void WheelJoint2D::ApplyMotor() {
  if (!joint_) return;
  b2WheelJoint* j = AsWheel(joint_);
  j->EnableMotor(useMotor_);
  j->SetMaxMotorTorque(std::max(0.0f, motor_.maxMotorTorque));
  j->SetMotorSpeed(motor_.motorSpeed * kDegToRad);
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* wheel) {
  connected_ = wheel;
  warned_ = false;
  Rebuild();
}

void WheelJoint2D::SetAnchor(Vector2 local) {
  if (!Finite(local)) return;
  anchor_ = local;
  Rebuild();
}

void WheelJoint2D::SetConnectedAnchor(Vector2 local) {
  if (!Finite(local)) return;
  connectedAnchor_ = local;
  autoConnectedAnchor_ = false;
  Rebuild();
}

void WheelJoint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
  // Switching it off keeps the last computed anchor for the next build.
  autoConnectedAnchor_ = automatic;
  Rebuild();
}

void WheelJoint2D::SetAxis(Vector2 axis) {
  if (!Finite(axis)) return;
  axis_ = axis;
  Rebuild();
}

void WheelJoint2D::SetEnableCollision(bool collide) {
  collideConnected_ = collide;
  Rebuild();
}

void WheelJoint2D::SetSuspensionFrequency(float hertz) {
  if (!std::isfinite(hertz) || hertz < 0) return;
  frequency_ = hertz;
  ApplySpring();
}

void WheelJoint2D::SetSuspensionDampingRatio(float ratio) {
  if (!std::isfinite(ratio) || ratio < 0) return;
  dampingRatio_ = ratio;
  ApplySpring();
}

void WheelJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  ApplyMotor();
}

void WheelJoint2D::SetMotor(JointMotor2D motor) {
  // Refused as a whole: one bad field leaves the previous motor untouched.
  if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque)) {
    Debug::LogWarning("WheelJoint2D on '" + name() + "': ignored a non-finite motor");
    return;
  }
  motor_ = motor;
  ApplyMotor();
}

float WheelJoint2D::jointSpeed() const { return joint_ ? AsWheel(joint_)->GetJointAngularSpeed() * kRadToDeg : 0.0f; }

float WheelJoint2D::jointTranslation() const { return joint_ ? AsWheel(joint_)->GetJointTranslation() : 0.0f; }

float WheelJoint2D::GetMotorTorque(float timeStep) const {
  // Box2D wants the inverse step, so 0.02 s is passed as 50; the check keeps a zero step from
  // dividing.
  return joint_ && timeStep > 0 ? AsWheel(joint_)->GetMotorTorque(1.0f / timeStep) : 0.0f;
}

}  // namespace engine
