/*
 * Keeps a body's settings in fields and mirrors them into a Box2D body that is made on first need
 * and can be dropped and made again. Property setters store the value and then pass it to the body
 * if there is one, so EnsureBody can build from the fields and the transform. Velocities live in
 * the body while it exists and are copied back before it goes. A move is requested by
 * MovePosition, turned into a velocity by BeginMove before a step and undone by EndMove after it.
 */
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Box2D asserts on non-finite input; game code gets a warning instead.
bool Accept(const Rigidbody2D& rb, bool ok, const char* what) {
  if (!ok)
    Debug::LogWarning(std::string("Rigidbody2D on '") + rb.name() + "': ignored a non-finite or negative " + what);
  return ok;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

// EnsureBody hands back an existing body as it is, perhaps disabled or made before this component
// woke, so enabling is explicit.
void Rigidbody2D::OnEnable() {
  if (detail::BodyLink* link = EnsureBody()) link->body->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
  if (link_.body) link_.body->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() { DestroyBody(); }

// An existing body is returned even while the object is inactive; only making a new one needs an
// active object that is not destroyed.
detail::BodyLink* Rigidbody2D::EnsureBody() {
  if (link_.body) return &link_;
  if (destroyed() || !gameObject().activeInHierarchy()) return nullptr;
  auto* world = detail::PhysicsWorld::Of(gameObject(), true);
  if (!world) return nullptr;
  const Vector3 p = transform().position();
  const float r = transform().rotationZ();
  b2BodyDef def;
  def.type = ToBox2D(type_);
  // With a non-finite pose the definition keeps its defaults, so the body starts at the origin
  // with angle 0.
  if (Finite(p.x) && Finite(p.y) && Finite(r)) {
    def.position.Set(p.x, p.y);
    def.angle = r * kDegToRad;
  }
  def.linearVelocity.Set(velocity_.x, velocity_.y);
  def.angularVelocity = angularVelocity_ * kDegToRad;
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.bullet = bullet_;
  def.enabled = enabled();
  world->CreateBody(link_, def, transform(), this);
  RefreshMass();
  AdoptColliders();
  return &link_;
}

// Moves only colliders already bound elsewhere whose nearest rigidbody is this one; unbound ones
// and those under a nested rigidbody are left alone.
void Rigidbody2D::AdoptColliders() {
  // Colliders that woke before this body existed sit on bodies of their own.
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
    if (c->bound_ && c->bound_ != &link_ && c->NearestRigidbody() == this) c->Rebind();
}

void Rigidbody2D::DestroyBody() {
  if (!link_.body) return;
  detail::PhysicsWorld* world = link_.world;
  if (moving_) world->RemoveMove(*this);
  moving_ = false;
  // Read while the body still exists, so that a body made later starts with the same motion.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  // A copy, so both loops see the same colliders whatever unbinding and freeing the body do to the
  // link.
  const std::vector<Collider2D*> colliders = link_.colliders;
  for (Collider2D* c : colliders) c->Unbind();
  world->DestroyBody(link_);  // its joints go with it (they hear of it from Box2D)
  // Colliders that stay go to the next rigidbody up, or to a static body of their own.
  for (Collider2D* c : colliders)
    if (detail::Dispatch::Live(*c)) c->Bind();
}

// Must run while the Box2D bodies are still valid, since the velocities are read from them.
// Nothing is freed or unbound here.
void Rigidbody2D::ForgetWorld() {
  if (link_.body) {
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
  }
  link_.body = nullptr;
  link_.world = nullptr;
  link_.colliders.clear();
  moving_ = false;
}

void Rigidbody2D::RefreshMass() {
  b2Body* b = link_.body;
  if (!b) return;
  // Goes back to the densities first, so a second call scales the original inertia and not one
  // already scaled for a pinned mass.
  b->ResetMassData();
  if (type_ != RigidbodyType2D::Dynamic || pinnedMass_ <= 0) return;
  b2MassData md;
  b->GetMassData(&md);
  const float c2 = b2Dot(md.center, md.center);
  // Box2D gives inertia about the body's origin. Only the part about the centre of mass scales
  // with mass, so the offset term comes out here and returns with the new mass. Mass 2, centre 1 m
  // away and inertia 5 leave 3; pinned to 4 kg that makes 3 * 2 + 4 * 1 = 10.
  const float aboutCentre = md.I - md.mass * c2;
  b2MassData pinned;
  pinned.mass = pinnedMass_;
  pinned.center = md.center;
  pinned.I = (aboutCentre > 0 && md.mass > 0) ? aboutCentre * (pinnedMass_ / md.mass) + pinnedMass_ * c2 : 0.0f;
  // Box2D takes the centre back out with this same expression and asserts
  // the rest stays positive; a body that cannot keep it does not turn.
  if (pinned.I > 0 && !(pinned.I - pinned.mass * c2 > 0)) pinned.I = 0;
  b->SetMassData(&pinned);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  type_ = type;
  if (!link_.body) return;
  link_.body->SetType(ToBox2D(type));
  // Box2D recomputes mass from the fixtures when the type changes, which would lose a pinned mass.
  RefreshMass();
}

float Rigidbody2D::mass() const {
  if (link_.body) return link_.body->GetMass();
  return pinnedMass_ > 0 ? pinnedMass_ : 0.0f;
}

void Rigidbody2D::SetMass(float kilograms) {
  if (!Accept(*this, Finite(kilograms) && kilograms > 0, "mass")) return;
  pinnedMass_ = kilograms;
  RefreshMass();
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
  if (automatic) {
    pinnedMass_ = 0;
  } else if (pinnedMass_ <= 0) {
    // Pins the current mass. Where that is 0, as with no body yet or a static one, the mass stays
    // automatic.
    pinnedMass_ = mass();
  }
  RefreshMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!Accept(*this, Finite(scale), "gravity scale")) return;
  gravityScale_ = scale;
  if (!link_.body) return;
  link_.body->SetGravityScale(scale);
  // A sleeping body is not integrated, so it would not respond to the new scale until something
  // else woke it.
  if (type_ == RigidbodyType2D::Dynamic) link_.body->SetAwake(true);
}

void Rigidbody2D::SetLinearDamping(float damping) {
  if (!Accept(*this, Finite(damping) && damping >= 0, "linear damping")) return;
  linearDamping_ = damping;
  if (link_.body) link_.body->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  if (!Accept(*this, Finite(damping) && damping >= 0, "angular damping")) return;
  angularDamping_ = damping;
  if (link_.body) link_.body->SetAngularDamping(damping);
}

void Rigidbody2D::SetFreezeRotation(bool frozen) {
  freezeRotation_ = frozen;
  if (!link_.body) return;
  link_.body->SetFixedRotation(frozen);
  // Box2D also resets the mass data when the rotation lock changes, so the pin is applied again.
  RefreshMass();
}

void Rigidbody2D::SetContinuousCollision(bool on) {
  bullet_ = on;
  if (link_.body) link_.body->SetBullet(on);
}

Vector2 Rigidbody2D::velocity() const {
  if (!link_.body) return velocity_;
  const b2Vec2 v = link_.body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!Accept(*this, Finite(v), "velocity")) return;
  velocity_ = v;
  if (link_.body) link_.body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
  return link_.body ? link_.body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!Accept(*this, Finite(degreesPerSecond), "angular velocity")) return;
  angularVelocity_ = degreesPerSecond;
  if (link_.body) link_.body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vector2 Rigidbody2D::position() const {
  if (!link_.body) return transform().position().xy();
  const b2Vec2 p = link_.body->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
  if (!Accept(*this, Finite(p), "position")) return;
  Transform& t = transform();
  // Depth is kept, as Box2D knows only x and y.
  t.SetPosition({p.x, p.y, t.position().z});
  if (!link_.body) return;
  link_.body->SetTransform(b2Vec2(p.x, p.y), link_.body->GetAngle());
  // Teleporting does not wake a body, and one left asleep could hang in the air at its new place.
  if (type_ == RigidbodyType2D::Dynamic) link_.body->SetAwake(true);
  // Comes after both poses are set; otherwise the next sync would take this transform change for
  // another move by code.
  detail::PhysicsWorld::MarkSynced(link_);
}

float Rigidbody2D::rotation() const {
  return link_.body ? link_.body->GetAngle() * kRadToDeg : transform().rotationZ();
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!Accept(*this, Finite(degrees), "rotation")) return;
  transform().SetRotationZ(degrees);
  if (!link_.body) return;
  link_.body->SetTransform(link_.body->GetPosition(), degrees * kDegToRad);
  if (type_ == RigidbodyType2D::Dynamic) link_.body->SetAwake(true);
  detail::PhysicsWorld::MarkSynced(link_);
}

// Dropped when no body can be made. An impulse changes velocity at once: 10 on a 2 kg body adds 5
// m/s. A force of 10 acts over the next step, adding 0.1 m/s at a 0.02 s step.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!Accept(*this, Finite(force), "force") || !EnsureBody()) return;
  const b2Vec2 f(force.x, force.y);
  if (mode == ForceMode2D::Impulse) {
    link_.body->ApplyLinearImpulseToCenter(f, true);
  } else {
    link_.body->ApplyForceToCenter(f, true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!Accept(*this, Finite(torque), "torque") || !EnsureBody()) return;
  if (mode == ForceMode2D::Impulse) {
    link_.body->ApplyAngularImpulse(torque, true);
  } else {
    link_.body->ApplyTorque(torque, true);
  }
}

void Rigidbody2D::MovePosition(Vector2 target) {
  if (!Accept(*this, Finite(target), "move target") || !EnsureBody()) return;
  if (type_ == RigidbodyType2D::Static) {
    SetPosition(target);
    return;
  }
  moveTarget_ = target;
  // Already registered with the world: a later call before the step only replaces the target.
  if (moving_) return;
  moving_ = true;
  link_.world->AddMove(*this);
}

// Picks the velocity that covers the remaining distance in one step: 0.1 m at dt 0.02 gives 5 m/s.
// Needs dt above zero. The old velocity is saved here and not at the request, so a SetVelocity
// made in between is kept.
void Rigidbody2D::BeginMove(float dt) {
  b2Body* b = link_.body;
  if (!moving_ || !b || b->GetType() == b2_staticBody) return;
  const b2Vec2 v = b->GetLinearVelocity();
  velocityBeforeMove_ = {v.x, v.y};
  const b2Vec2 p = b->GetPosition();
  b->SetLinearVelocity(b2Vec2((moveTarget_.x - p.x) / dt, (moveTarget_.y - p.y) / dt));
}

void Rigidbody2D::EndMove() {
  if (!moving_) return;
  // Cleared even if the body has since become static, so that a later MovePosition registers
  // again.
  moving_ = false;
  if (link_.body && link_.body->GetType() != b2_staticBody)
    link_.body->SetLinearVelocity(b2Vec2(velocityBeforeMove_.x, velocityBeforeMove_.y));
}

bool Rigidbody2D::simulated() const { return link_.body && link_.body->IsEnabled(); }
bool Rigidbody2D::IsSleeping() const { return link_.body && !link_.body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (link_.body) link_.body->SetAwake(true);
}

}  // namespace engine
