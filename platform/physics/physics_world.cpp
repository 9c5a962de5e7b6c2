#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/core/block_reuse.h"
#include "platform/core/game_object.h"
#include "platform/physics/body_link.h"
#include "platform/physics/box2d_user_data.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/trigger_queue.h"
#include "platform/physics/wheel_joint_2d.h"

namespace engine::detail {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Re-parenting recomputes a local pose and leaves a few ulps of noise in the
// world pose; only a change beyond this is a move by code.
constexpr float kMoveTolerance = 1e-5f;

// Written so that a NaN on either side counts as a difference.
bool Differs(float now, float synced) {
  return !(std::fabs(now - synced) <= kMoveTolerance * (1.0f + std::fabs(synced)));
}

void NoteBodyPose(BodyLink& link) {
  const b2Vec2 p = link.body->GetPosition();
  link.bodyPosition = {p.x, p.y};
  link.bodyAngle = link.body->GetAngle();
}

// Not moved since its pose was last written or pushed (asleep, or at rest).
// The pose is compared also for a sleeping body: the step that puts a body to
// sleep has still moved it a little.
bool Still(const b2Body& b, const BodyLink& link) {
  const b2Vec2 p = b.GetPosition();
  return p.x == link.bodyPosition.x && p.y == link.bodyPosition.y && b.GetAngle() == link.bodyAngle;
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2DestructionListener {
  Impl() : world(b2Vec2(kDefaultGravity.x, kDefaultGravity.y)) {
    world.SetContactListener(this);
    world.SetDestructionListener(this);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // A world is about a hundred kilobytes (Box2D's stack allocator is inside
  // it). The last one freed is kept for the next scene's: the general
  // allocator gathers up all its small free blocks whenever a block that large
  // is freed or asked for, which cost a level build more than the world.
  static void* operator new(std::size_t size) {
    if (kReuseFreedBlocks && spare && spareSize == size) return std::exchange(spare, nullptr);
    return ::operator new(size);
  }
  static void operator delete(void* block, std::size_t size) noexcept {
    if (kReuseFreedBlocks && block && !spare) {
      spare = block;
      spareSize = size;
      return;
    }
    ::operator delete(block);
  }
  static inline thread_local void* spare = nullptr;
  static inline thread_local std::size_t spareSize = 0;

  void BeginContact(b2Contact* contact) override { Record(TriggerQueue::Kind::Enter, *contact); }
  void EndContact(b2Contact* contact) override { Record(TriggerQueue::Kind::Exit, *contact); }

  // Contacts also end outside a step, when a fixture is rebuilt or removed or
  // a body changes type or is disabled. Those ends are queued too and go out
  // after the next step, so enter and exit stay paired; a collider that was
  // switched off gets no message at delivery.
  void Record(TriggerQueue::Kind kind, b2Contact& contact) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    auto* a = UserObject<Collider2D>(*fa);
    auto* b = UserObject<Collider2D>(*fb);
    if (a && b) triggers.Record(kind, *a, *b);
  }

  // Box2D frees joints and fixtures together with their body.
  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = UserObject<WheelJoint2D>(*joint)) j->JointGone();
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (auto* c = UserObject<Collider2D>(*fixture)) c->ForgetFixture(fixture);
  }

  b2World world;
  // All in the order things were put into the world, so every run walks them alike.
  std::vector<BodyLink*> bodies;
  std::vector<BodyLink*> rigidbodies;  // the bodies of a Rigidbody2D, the only ones written back
  std::vector<Collider2D*> colliders;
  std::vector<WheelJoint2D*> joints;
  std::vector<Rigidbody2D*> moves;
  TriggerQueue triggers;
  // Scratch lists, kept so that a step allocates nothing once warmed up.
  std::vector<std::pair<int, BodyLink*>> order;
  std::vector<Collider2D*> reparented;
  uint64_t parentChangesSeen = ~uint64_t{0};
};

PhysicsWorld* PhysicsWorld::Of(Scene* scene, bool create) {
  if (!scene) return nullptr;
  if (!scene->physics) {
    if (!create) return nullptr;
    scene->physics = std::make_unique<PhysicsWorld>(*scene);
  }
  return dynamic_cast<PhysicsWorld*>(scene->physics.get());
}

PhysicsWorld* PhysicsWorld::Of(const GameObject& object, bool create) { return Of(object.scene(), create); }

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Normally every object of the scene went first. Whatever is still here
  // (an object moved to the scene kept across loads) drops its Box2D pointers
  // and gets a body in its new scene's world when it is enabled again.
  Impl& m = *impl_;
  for (WheelJoint2D* j : m.joints) j->ForgetWorld();
  for (Collider2D* c : m.colliders) c->ForgetWorld();
  for (BodyLink* link : m.bodies) {
    if (link->rigidbody) link->rigidbody->ForgetWorld();
    link->body = nullptr;
    link->world = nullptr;
    link->colliders.clear();
  }
}

b2World& PhysicsWorld::box2d() { return impl_->world; }

Vector2 PhysicsWorld::gravity() const {
  const b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
  impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
  // Resting bodies would otherwise sleep through the change.
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsWorld::CreateBody(BodyLink& link, const b2BodyDef& def, Transform& follows, Rigidbody2D* rigidbody) {
  b2BodyDef d = def;
  d.userData.pointer = reinterpret_cast<uintptr_t>(&link);
  link.body = impl_->world.CreateBody(&d);
  link.world = this;
  link.transform = &follows;
  link.rigidbody = rigidbody;
  impl_->bodies.push_back(&link);
  if (rigidbody) impl_->rigidbodies.push_back(&link);
  MarkSynced(link);
  NoteBodyPose(link);
}

void PhysicsWorld::DestroyBody(BodyLink& link) {
  if (!link.body) return;
  impl_->world.DestroyBody(link.body);
  std::erase(impl_->bodies, &link);
  std::erase(impl_->rigidbodies, &link);
  link.body = nullptr;
  link.world = nullptr;
  link.colliders.clear();
}

void PhysicsWorld::AddCollider(Collider2D& c) { impl_->colliders.push_back(&c); }
void PhysicsWorld::RemoveCollider(Collider2D& c) { std::erase(impl_->colliders, &c); }
void PhysicsWorld::AddJoint(WheelJoint2D& j) { impl_->joints.push_back(&j); }
void PhysicsWorld::RemoveJoint(WheelJoint2D& j) { std::erase(impl_->joints, &j); }
void PhysicsWorld::AddMove(Rigidbody2D& rb) { impl_->moves.push_back(&rb); }
void PhysicsWorld::RemoveMove(Rigidbody2D& rb) { std::erase(impl_->moves, &rb); }

void PhysicsWorld::MarkSynced(BodyLink& link) {
  link.syncedPosition = link.transform->position().xy();
  link.syncedRotation = link.transform->rotationZ();
  link.seenVersion = link.transform->poseVersion();
}

void PhysicsWorld::SyncMovedTransforms() {
  for (BodyLink* link : impl_->bodies) {
    const Transform& t = *link->transform;
    // Most bodies are static pickups and ground nobody moves: their pose is
    // as it was at the last look, and nothing needs comparing.
    if (t.poseVersion() == link->seenVersion) continue;
    const Vector3 p = t.position();
    const float r = t.rotationZ();
    link->seenVersion = t.poseVersion();
    if (!Differs(p.x, link->syncedPosition.x) && !Differs(p.y, link->syncedPosition.y) &&
        !Differs(r, link->syncedRotation))
      continue;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)) continue;  // a broken pose stays out of Box2D
    link->body->SetTransform(b2Vec2(p.x, p.y), r * kDegToRad);
    if (link->body->GetType() == b2_dynamicBody) link->body->SetAwake(true);
    link->syncedPosition = {p.x, p.y};
    link->syncedRotation = r;
    NoteBodyPose(*link);
  }
}

void PhysicsWorld::CheckReparentedColliders() {
  Impl& m = *impl_;
  // Nothing anywhere was re-parented since the last look: no collider was.
  if (Transform::parentChanges() == m.parentChangesSeen) return;
  m.parentChangesSeen = Transform::parentChanges();
  m.reparented.clear();
  for (Collider2D* c : m.colliders)
    if (c->transform().parent() != c->boundParent_) m.reparented.push_back(c);
  for (Collider2D* c : m.reparented) c->CheckParent();
}

void PhysicsWorld::BuildJoints() {
  Impl& m = *impl_;
  for (size_t i = 0; i < m.joints.size(); ++i) {
    WheelJoint2D* j = m.joints[i];
    if (j->joint_) {
      j->RefreshSpring();
    } else {
      j->TryBuild();
    }
  }
}

void PhysicsWorld::WriteBack() {
  Impl& m = *impl_;
  m.order.clear();
  const uint64_t parentChanges = Transform::parentChanges();
  for (BodyLink* link : m.rigidbodies) {
    const b2Body* b = link->body;
    if (!link->rigidbody || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    // A body at the root that has not moved since its transform last showed
    // its pose has nothing to write back, and nothing above it can have moved
    // it. One below another object is looked at once its parents are written.
    if (!link->transform->parent() && Still(*b, *link)) continue;
    if (link->depthAt != parentChanges) {
      link->depth = link->transform->depth();
      link->depthAt = parentChanges;
    }
    m.order.emplace_back(link->depth, link);
  }
  // Parents first, so a child's world pose is set against its parent's new
  // pose. Insertion sort: stable, allocation-free, nearly sorted input.
  for (size_t i = 1; i < m.order.size(); ++i) {
    const auto item = m.order[i];
    size_t j = i;
    for (; j > 0 && m.order[j - 1].first > item.first; --j) m.order[j] = m.order[j - 1];
    m.order[j] = item;
  }
  for (const auto& [depth, link] : m.order) {
    const b2Body* b = link->body;
    Transform& t = *link->transform;
    // A still body whose transform still shows its pose is left alone; one
    // whose parent moved it (a pushed vehicle's sleeping crate) is put back.
    if (t.parent() && Still(*b, *link)) {
      const Vector3 shown = t.position();
      if (shown.x == link->syncedPosition.x && shown.y == link->syncedPosition.y &&
          t.rotationZ() == link->syncedRotation)
        continue;
    }
    const b2Vec2 p = b->GetPosition();
    const float z = t.localPosition().z;
    if (const Transform* parent = t.parent()) {
      const Vector2 local = parent->InverseTransformPoint({p.x, p.y});
      t.SetLocalPosition({local.x, local.y, z});
    } else {
      t.SetLocalPosition({p.x, p.y, z});
    }
    t.SetRotationZ(b->GetAngle() * kRadToDeg);
    MarkSynced(*link);
    NoteBodyPose(*link);
  }
}

void PhysicsWorld::FixedStep(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& m = *impl_;
  CheckReparentedColliders();
  SyncMovedTransforms();
  BuildJoints();  // after the sync, so anchors are taken from where the bodies really are
  for (size_t i = 0; i < m.moves.size(); ++i) m.moves[i]->BeginMove(dt);
  m.world.Step(dt, kVelocityIterations, kPositionIterations);
  for (Rigidbody2D* rb : m.moves) rb->EndMove();
  m.moves.clear();
  WriteBack();
  m.triggers.Deliver();
}

}  // namespace engine::detail
