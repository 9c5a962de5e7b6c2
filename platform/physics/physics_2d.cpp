/*
 * Answers ray and point queries over at most two physics worlds: the active scene's and that of
 * the objects kept across loads. Each world is first brought up to date with transforms moved by
 * code, so a query sees objects where they are now and not where the last step left them. Both ray
 * queries cast one validated segment through a single collector, which merges the worlds' hits
 * into the nearest one or a full list. Queries never create a world, but setting gravity can.
 */
#include "platform/physics/physics_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/core/world.h"
#include "platform/physics/box2d_user_data.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

using detail::PhysicsWorld;

// The worlds of the active scene and of the objects kept across loads; no
// allocation, since the autopilot asks every step.
std::array<PhysicsWorld*, 2> LoadedWorlds() {
  auto& w = detail::World::Get();
  PhysicsWorld* active = PhysicsWorld::Of(w.activeScene(), false);
  PhysicsWorld* kept = PhysicsWorld::Of(w.persistentScene(), false);
  // A world shared by both scenes is listed once; otherwise RaycastAll() would report its
  // colliders twice.
  return {active, kept != active ? kept : nullptr};
}

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(bool hitTriggers, float length, std::vector<RaycastHit2D>* all)
      : hitTriggers_(hitTriggers), length_(length), all_(all) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    // Returning -1 makes Box2D ignore this fixture and continue the ray unclipped.
    if (fixture->IsSensor() && !hitTriggers_) return -1;
    auto* collider = detail::UserObject<Collider2D>(*fixture);
    if (!collider) return -1;
    RaycastHit2D hit;
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    hit.point = {point.x, point.y};
    hit.normal = {normal.x, normal.y};
    hit.fraction = fraction;
    hit.distance = fraction * length_;
    if (all_) {
      all_->push_back(hit);
      return 1;  // keep going, unclipped
    }
    // The comparison is needed across worlds: the second cast starts at full length again and may
    // report a hit farther away than the first world's best.
    if (!best_ || fraction < best_.fraction) best_ = hit;
    return fraction;  // only nearer hits matter from here
  }
  const RaycastHit2D& best() const { return best_; }

 private:
  bool hitTriggers_;
  float length_;
  std::vector<RaycastHit2D>* all_;
  RaycastHit2D best_;
};

// The segment Box2D is asked to cast, or false when there is none.
bool RaySegment(Vector2 origin, Vector2 direction, float distance, b2Vec2& from, b2Vec2& to, float& length) {
  const float len = direction.magnitude();
  // The negated comparisons also reject NaN. An infinite distance passes because it is clamped
  // below, but an infinite direction cannot be normalized.
  if (!(len > 0) || !std::isfinite(len) || !(distance > 0) || std::isnan(distance)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return false;
  length = std::min(distance, Physics2D::kMaxRayLength);
  from.Set(origin.x, origin.y);
  // The direction's length does not matter: from (0, 0), direction (3, 4) with distance 10 ends at
  // (6, 8).
  to.Set(origin.x + direction.x / len * length, origin.y + direction.y / len * length);
  return true;
}

void Cast(Vector2 origin, Vector2 direction, float distance, RayCollector& collector) {
  b2Vec2 from, to;
  float length = 0;
  if (!RaySegment(origin, direction, distance, from, to, length)) return;
  for (PhysicsWorld* world : LoadedWorlds()) {
    if (!world) continue;
    world->SyncMovedTransforms();
    world->box2d().RayCast(&collector, from, to);
  }
}

// Must clamp just as RaySegment() does, because the collector multiplies fractions by this length:
// a hit at fraction 0.001 of an infinite ray is reported at distance 100.
float CastLength(float distance) { return std::min(distance, Physics2D::kMaxRayLength); }

}  // namespace

Vector2 Physics2D::gravity() {
  PhysicsWorld* w = PhysicsWorld::Of(detail::World::Get().activeScene(), false);
  return w ? w->gravity() : detail::kDefaultGravity;
}

void Physics2D::SetGravity(Vector2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  // Creates the world if the scene has none yet, so gravity set before the first body exists is
  // kept.
  if (PhysicsWorld* w = PhysicsWorld::Of(detail::World::Get().activeScene(), true)) w->SetGravity(g);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, bool hitTriggers) {
  RayCollector collector(hitTriggers, CastLength(distance), nullptr);
  Cast(origin, direction, distance, collector);
  // With no hit, or a ray that cannot be cast, this is a default result that tests false.
  return collector.best();
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, std::vector<RaycastHit2D>& hits,
                          bool hitTriggers) {
  hits.clear();
  RayCollector collector(hitTriggers, CastLength(distance), &hits);
  Cast(origin, direction, distance, collector);
  // Insertion sort: a handful of hits, stable, and no scratch buffer for a
  // query the autopilot makes every step.
  for (size_t i = 1; i < hits.size(); ++i) {
    const RaycastHit2D hit = hits[i];
    size_t j = i;
    // The strict comparison keeps equal fractions in reported order. Fractions from both worlds
    // compare directly, since both cast the same segment.
    for (; j > 0 && hits[j - 1].fraction > hit.fraction; --j) hits[j] = hits[j - 1];
    hits[j] = hit;
  }
  return static_cast<int>(hits.size());
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, bool hitTriggers) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
  struct Query final : b2QueryCallback {
    b2Vec2 p;
    bool triggers = false;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      // The box query only finds candidates by their bounds; TestPoint() decides. Returning true
      // continues the search, and false ends it at the first match.
      if ((f->IsSensor() && !triggers) || !f->TestPoint(p)) return true;
      found = detail::UserObject<Collider2D>(*f);
      return found == nullptr;
    }
  } query;
  query.p.Set(point.x, point.y);
  query.triggers = hitTriggers;
  b2AABB box;
  box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
  box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
  for (PhysicsWorld* world : LoadedWorlds()) {
    if (!world) continue;
    world->SyncMovedTransforms();
    world->box2d().QueryAABB(&query, box);
    // The active scene's world is asked first, so its collider wins over one kept across loads.
    if (query.found) return query.found;
  }
  return nullptr;
}

}  // namespace engine
