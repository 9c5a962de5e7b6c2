#pragma once
// A simulated body. Colliders on its object and on descendants without a
// rigidbody of their own become its fixtures, in whatever order they are added.
//
// The body follows the object: its pose is written to the transform after every
// physics step, and a transform moved by code (a teleport) is pushed to the body
// before the next one, velocity kept. Re-parenting the transform never touches
// the body. An inactive object (or a disabled component) disables the body;
// activating it again resumes the simulation where it stopped.
//
// Units: metres, seconds, kilograms; rotations and angular speeds in degrees
// (counter-clockwise positive), as everywhere else in the engine.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/body_link.h"

namespace engine {
namespace detail {
class PhysicsWorld;
}
class Collider2D;
class WheelJoint2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);

  // By default the mass comes from the colliders' densities (area x density).
  // SetMass pins it (the shape of the distribution, so the inertia, is kept);
  // SetUseAutoMass(true) goes back to the densities.
  float mass() const;
  void SetMass(float kilograms);
  bool useAutoMass() const { return pinnedMass_ <= 0; }
  void SetUseAutoMass(bool automatic);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void SetAngularDamping(float damping);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool frozen);
  // Sweeps against other moving bodies too (fast boxes on a moving bed).
  bool continuousCollision() const { return bullet_; }
  void SetContinuousCollision(bool on);

  // Velocity of the centre of mass, m/s; angular velocity in degrees per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // The body's pose (the object's, once a body exists). Setting it teleports
  // the body and moves the transform with it.
  Vector2 position() const;
  void SetPosition(Vector2 p);
  float rotation() const;  // degrees
  void SetRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Reaches `target` by the end of the next physics step, sweeping through what
  // lies between (kinematic platforms; a dynamic body also feels gravity and
  // contacts on the way). Box2D moves a body at most 2 m per step, so a
  // farther target is reached only that far. Velocity afterwards is as before;
  // a static body is simply teleported.
  void MovePosition(Vector2 target);

  // True while a Box2D body exists and takes part in the simulation.
  bool simulated() const;
  bool IsSleeping() const;
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Collider2D;
  friend class WheelJoint2D;
  friend class detail::PhysicsWorld;

  // The body, made on first need (also before this component wakes, when a
  // collider of the same construction batch wakes first). Null while inactive.
  detail::BodyLink* EnsureBody();
  void DestroyBody();
  void RefreshMass();
  void AdoptColliders();
  void ForgetWorld();  // the world went first: drop every Box2D pointer
  void BeginMove(float dt);
  void EndMove();

  detail::BodyLink link_;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float pinnedMass_ = 0;  // > 0: pinned
  float gravityScale_ = 1;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  bool freezeRotation_ = false;
  bool bullet_ = false;
  // Kept for a body not made yet (or lost with its world).
  Vector2 velocity_;
  float angularVelocity_ = 0;  // degrees per second
  bool moving_ = false;
  Vector2 moveTarget_;
  Vector2 velocityBeforeMove_;
};

}  // namespace engine
