/*
 * Turns a collider's geometry into Box2D fixtures on either the nearest rigidbody's body or a
 * static body the collider owns. Enabling runs Bind, which picks the body, registers with the
 * physics world and builds fixtures; disabling or destruction runs Unbind, which takes all that
 * down again. In between, bound_ is the shared state that says which body the fixtures sit on, and
 * it must be set before CreateFixtures can do anything. Trigger and offset changes rebuild the
 * fixtures, while friction, bounciness and density are altered in place.
 */
#include "platform/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider_shapes.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/shape_geometry.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Maps points of a collider's local space into the frame of the body it sits
// on: the body follows its object's position and rotation, never its scale.
class BodyFrame {
 public:
  // Rotating by the negative body angle undoes the body's turn. With the body at (10, 0) turned 90
  // degrees, a world point (10, 2) gives d = (0, 2) and comes out as (2, 0). Collider scale is
  // already included, because TransformPoint applies it before the origin is subtracted.
  BodyFrame(const Transform& collider, const Transform& body) : collider_(collider), origin_(body.position().xy()) {
    const float turn = -body.rotationZ() * kDegToRad;
    cos_ = std::cos(turn);
    sin_ = std::sin(turn);
  }
  Vector2 operator()(Vector2 local) const {
    const Vector2 d = collider_.TransformPoint(local) - origin_;
    return {d.x * cos_ - d.y * sin_, d.x * sin_ + d.y * cos_};
  }

 private:
  const Transform& collider_;
  Vector2 origin_;
  float cos_ = 1, sin_ = 0;
};

b2Vec2 ToBox2D(Vector2 v) { return {v.x, v.y}; }

// Zero passes; NaN, infinity and negatives are refused with a warning, and the setters then return
// with the old value kept.
bool Accept(const Collider2D& c, float v, const char* what) {
  const bool ok = std::isfinite(v) && v >= 0;
  if (!ok) Debug::LogWarning(std::string("collider on '") + c.name() + "': ignored a non-finite or negative " + what);
  return ok;
}

}  // namespace

Collider2D::~Collider2D() { Unbind(); }

void Collider2D::OnEnable() { Bind(); }
void Collider2D::OnDisable() { Unbind(); }
void Collider2D::OnDestroy() { Unbind(); }

Rigidbody2D* Collider2D::NearestRigidbody() const { return gameObject().GetComponentInParent<Rigidbody2D>(); }

// While unbound this answers from the hierarchy, so it names the body a bind would pick.
Rigidbody2D* Collider2D::attachedRigidbody() const { return bound_ ? bound_->rigidbody : NearestRigidbody(); }

detail::BodyLink* Collider2D::EnsureOwnBody() {
  if (own_.body) return &own_;
  auto* world = detail::PhysicsWorld::Of(gameObject(), true);
  if (!world) return nullptr;
  const Vector3 p = transform().position();
  const float r = transform().rotationZ();
  b2BodyDef def;
  def.type = b2_staticBody;
  // A non-finite pose never reaches Box2D; the body then starts at the definition's default origin
  // and angle.
  if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r)) {
    def.position.Set(p.x, p.y);
    def.angle = r * kDegToRad;
  }
  world->CreateBody(own_, def, transform(), nullptr);
  return &own_;
}

// Does nothing when already bound. The link is recorded before CreateFixtures, which reads the
// body and its transform from it, and the mass is refreshed last so that it counts the new
// fixtures.
void Collider2D::Bind() {
  if (bound_ || !detail::Dispatch::Live(*this)) return;
  Rigidbody2D* rb = NearestRigidbody();
  detail::BodyLink* link = rb ? rb->EnsureBody() : EnsureOwnBody();
  if (!link || !link->body) return;
  bound_ = link;
  link->colliders.push_back(this);
  boundParent_ = transform().parent();
  world_ = link->world;
  world_->AddCollider(*this);
  CreateFixtures();
  if (rb) rb->RefreshMass();
}

// Fixtures go first, while their body still exists, and the rigidbody is remembered before bound_
// is cleared so its mass can be refreshed at the end. A second call returns at once, which lets
// OnDisable, OnDestroy and the destructor all call it.
void Collider2D::Unbind() {
  if (!bound_) return;
  DestroyFixtures();
  std::erase(bound_->colliders, this);
  Rigidbody2D* rb = bound_->rigidbody;
  bound_ = nullptr;
  boundParent_ = nullptr;
  if (world_) world_->RemoveCollider(*this);
  world_ = nullptr;
  if (own_.body) own_.world->DestroyBody(own_);
  if (rb) rb->RefreshMass();
}

void Collider2D::Rebind() {
  Unbind();
  Bind();
}

void Collider2D::CheckParent() {
  Transform* parent = transform().parent();
  if (parent == boundParent_) return;
  boundParent_ = parent;
  // A collider on its rigidbody's own object stays there whatever its parent.
  const Rigidbody2D* current = bound_ ? bound_->rigidbody : nullptr;
  if (current && &current->gameObject() == &gameObject()) return;
  // Rebinding is limited to a real change of rigidbody, so moving between two parents under the
  // same one keeps the fixtures.
  if (NearestRigidbody() != current) Rebind();
}

void Collider2D::ShapeChanged() {
  if (!bound_) return;
  DestroyFixtures();
  CreateFixtures();
  if (bound_->rigidbody) bound_->rigidbody->RefreshMass();
}

void Collider2D::DestroyFixtures() {
  if (bound_ && bound_->body)
    for (b2Fixture* f : fixtures_) bound_->body->DestroyFixture(f);
  fixtures_.clear();
}

// Removes only the pointer and leaves the fixture itself alone, so a later DestroyFixtures will
// not hand it to Box2D again.
void Collider2D::ForgetFixture(b2Fixture* f) { std::erase(fixtures_, f); }

// Drops every link without calling into Box2D or the world. With bound_ null, a later Unbind
// returns early instead of touching them.
void Collider2D::ForgetWorld() {
  fixtures_.clear();
  bound_ = nullptr;
  boundParent_ = nullptr;
  world_ = nullptr;
  own_.body = nullptr;
  own_.world = nullptr;
  own_.colliders.clear();
}

void Collider2D::CreateFixtures() {
  b2Body* body = bound_ ? bound_->body : nullptr;
  if (!body) return;
  // Kept from one collider to the next (a level binds dozens in a row): only
  // the main thread builds, and nothing below binds another collider.
  static detail::ColliderShapes shapes;
  static std::vector<Vector2> points;
  shapes.polygons.clear();
  shapes.circles.clear();
  shapes.chain.clear();
  CollectShapes(shapes);
  const Transform& self = transform();
  const BodyFrame toBody(self, *bound_->transform);

  b2FixtureDef def;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.density = isTrigger_ ? 0.0f : density_;  // trigger areas weigh nothing
  def.isSensor = isTrigger_;
  // Stored from a Collider2D pointer, so it must be read back as exactly that type.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    fixtures_.push_back(body->CreateFixture(&def));
  };

  for (const auto& polygon : shapes.polygons) {
    points.clear();
    for (Vector2 p : polygon) points.push_back(toBody(p));
    // A hull with too many corners is skipped whole, which also keeps the fixed array below from
    // overflowing.
    if (!detail::ConvexHull(points) || points.size() > static_cast<size_t>(b2_maxPolygonVertices)) continue;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < points.size(); ++i) v[i] = ToBox2D(points[i]);
    b2PolygonShape shape;
    shape.Set(v, static_cast<int32>(points.size()));
    add(shape);
  }
  const Vector3 scale = self.lossyScale();
  // Absolute values let a mirrored object keep a positive radius: scale (2, -3) turns radius 0.5
  // into 1.5.
  const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
  for (const auto& circle : shapes.circles) {
    const Vector2 c = toBody(circle.center);
    const float r = circle.radius * radiusScale;
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(r) || r <= detail::kWeldDistance) continue;
    b2CircleShape shape;
    shape.m_p = ToBox2D(c);
    shape.m_radius = r;
    add(shape);
  }
  if (!shapes.chain.empty()) {
    points.clear();
    // Box2D's chain faces the right of its direction; ours faces the left.
    for (auto it = shapes.chain.rbegin(); it != shapes.chain.rend(); ++it) points.push_back(toBody(*it));
    if (detail::CleanChain(points)) {
      std::vector<b2Vec2> v;
      v.reserve(points.size());
      for (Vector2 p : points) v.push_back(ToBox2D(p));
      const size_t n = v.size();
      // Straight ghost ends, so a wheel rolls off either end without a bump.
      const b2Vec2 before = v[0] + (v[0] - v[1]);
      // Each end is extended by its last segment: points ending (3, 0), (4, 0) give a ghost at (5,
      // 0). This reads two points, so a cleaned chain must have at least that many.
      const b2Vec2 after = v[n - 1] + (v[n - 1] - v[n - 2]);
      b2ChainShape shape;
      shape.CreateChain(v.data(), static_cast<int32>(n), before, after);
      add(shape);
    }
  }
  // The flag keeps repeated rebuilds of an unusable shape from logging each time.
  if (fixtures_.empty() && !warnedDegenerate_) {
    warnedDegenerate_ = true;
    Debug::LogWarning("collider on '" + name() +
                      "' has no usable shape (too small, degenerate or self-crossing); it collides with nothing");
  }
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  // Sensor state and density are fixed into the fixtures when they are created, hence the rebuild.
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  ShapeChanged();
}

namespace {
// Box2D mixes two fixtures' materials when their contact begins; a change
// must reach the contacts already touching.
void RemixContacts(b2Body* body, const std::vector<b2Fixture*>& mine) {
  if (!body) return;
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    const bool ours = std::find(mine.begin(), mine.end(), c->GetFixtureA()) != mine.end() ||
                      std::find(mine.begin(), mine.end(), c->GetFixtureB()) != mine.end();
    if (!ours) continue;
    c->ResetFriction();
    c->ResetRestitution();
  }
}
}  // namespace

void Collider2D::SetFriction(float friction) {
  if (!Accept(*this, friction, "friction")) return;
  friction_ = friction;
  for (b2Fixture* f : fixtures_) f->SetFriction(friction);
  if (bound_) RemixContacts(bound_->body, fixtures_);
}

void Collider2D::SetBounciness(float bounciness) {
  if (!Accept(*this, bounciness, "bounciness")) return;
  bounciness_ = bounciness;
  for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
  if (bound_) RemixContacts(bound_->body, fixtures_);
}

void Collider2D::SetDensity(float density) {
  if (!Accept(*this, density, "density")) return;
  density_ = density;
  // A trigger's fixtures keep zero density; the stored value takes effect when SetIsTrigger(false)
  // rebuilds them.
  if (isTrigger_) return;
  for (b2Fixture* f : fixtures_) f->SetDensity(density);
  // Box2D does not recompute a body's mass when a fixture's density changes.
  if (bound_ && bound_->rigidbody) bound_->rigidbody->RefreshMass();
}

// Tests the live fixtures, so an unbound collider contains no point, and neither does a chain,
// which has no interior.
bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  const b2Vec2 p = ToBox2D(worldPoint);
  return std::any_of(fixtures_.begin(), fixtures_.end(), [&](const b2Fixture* f) { return f->TestPoint(p); });
}

}  // namespace engine
