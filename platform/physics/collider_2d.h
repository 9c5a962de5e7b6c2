#pragma once
// Base of the 2D colliders. A collider puts its shape on the nearest
// Rigidbody2D of its object or an ancestor; with none, on a static body of its
// own at its object's pose. Disabling the component (or deactivating the
// object) removes the shape from the world; enabling it puts it back.
//
// The shape is placed in its body's frame when it enters the world (and again
// when its shape, offset or trigger flag changes). Moving a child collider's
// object relative to its rigidbody's object afterwards is not followed until
// then; re-parenting the object to another rigidbody is followed before the next step.
//
// Trigger colliders (isTrigger) collide with nothing and report
// OnTriggerEnter2D / OnTriggerExit2D, against solid colliders and against
// other triggers alike. Box2D only pairs fixtures where at least one body is
// dynamic: a static pickup is seen by a dynamic vehicle, not by a kinematic
// one, and two static triggers never see each other. Triggers carry no mass.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/body_link.h"

class b2Fixture;

namespace engine {
namespace detail {
struct ColliderShapes;
class PhysicsWorld;
}  // namespace detail
class Rigidbody2D;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  float density() const { return density_; }  // kg per square metre
  void SetDensity(float density);
  Vector2 offset() const { return offset_; }  // in the object's local space
  void SetOffset(Vector2 offset);

  // The body this collider moves with; null for one on a static body of its own.
  Rigidbody2D* attachedRigidbody() const;
  // Box2D pieces in the world now: 0 while disabled or when the shape is degenerate.
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }
  bool OverlapPoint(Vector2 worldPoint) const;

 protected:
  Collider2D() = default;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The shape in the object's local space, offset included.
  virtual void CollectShapes(detail::ColliderShapes& out) const = 0;
  // Derived setters call this when the geometry changed.
  void ShapeChanged();

 private:
  friend class Rigidbody2D;
  friend class detail::PhysicsWorld;

  Rigidbody2D* NearestRigidbody() const;
  detail::BodyLink* EnsureOwnBody();
  void Bind();
  void Unbind();
  void Rebind();
  void CreateFixtures();
  void DestroyFixtures();
  void ForgetFixture(b2Fixture* f);
  void ForgetWorld();
  // A re-parented collider may now belong to another rigidbody.
  void CheckParent();

  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  float density_ = 1;
  Vector2 offset_;

  detail::BodyLink own_;               // used only without a rigidbody
  detail::BodyLink* bound_ = nullptr;  // own_ or a rigidbody's body
  std::vector<b2Fixture*> fixtures_;
  Transform* boundParent_ = nullptr;
  detail::PhysicsWorld* world_ = nullptr;
  bool warnedDegenerate_ = false;
};

}  // namespace engine
