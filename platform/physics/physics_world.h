#pragma once
// Internal: the Box2D world of one scene, kept in the scene's `physics` slot and
// created when the scene's first body needs it.
//
// A step: transforms moved by code are pushed to their bodies, joints waiting
// for their bodies are built, Box2D steps once, body poses are written back to
// transforms (parents before children), then trigger messages go out. Box2D
// callbacks only record; every change a message handler makes (disable a
// collider, destroy or re-parent an object, add bodies) is applied at once,
// because the world is unlocked by then. Destroy() itself takes effect at the
// end of the frame, as everywhere; until then the object's colliders still
// collide but their messages are dropped.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"

class b2World;
struct b2BodyDef;

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;
class WheelJoint2D;

namespace detail {
struct BodyLink;

inline constexpr Vector2 kDefaultGravity{0.0f, -9.81f};

class PhysicsWorld final : public SceneExtension {
 public:
  // The world of `scene`; with `create`, made on first need.
  static PhysicsWorld* Of(Scene* scene, bool create);
  static PhysicsWorld* Of(const GameObject& object, bool create);

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(float dt) override;

  b2World& box2d();
  Scene& scene() const { return *scene_; }
  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);

  // Bodies are made and freed here so the registries always match Box2D.
  void CreateBody(BodyLink& link, const b2BodyDef& def, Transform& follows, Rigidbody2D* rigidbody);
  void DestroyBody(BodyLink& link);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  void AddJoint(WheelJoint2D& j);
  void RemoveJoint(WheelJoint2D& j);
  void AddMove(Rigidbody2D& rb);
  void RemoveMove(Rigidbody2D& rb);

  // Pushes transforms moved by code to their bodies (before a step or a query).
  void SyncMovedTransforms();
  // Marks a transform pose as seen, so it is not taken for a move by code.
  static void MarkSynced(BodyLink& link);

 private:
  struct Impl;
  void CheckReparentedColliders();
  void BuildJoints();
  void WriteBack();

  Scene* scene_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace detail
}  // namespace engine
