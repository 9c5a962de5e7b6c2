#pragma once
// Internal: one Box2D body and the transform whose pose it shares.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

class b2Body;

namespace engine {
class Collider2D;
class Rigidbody2D;
class Transform;

namespace detail {
class PhysicsWorld;

struct BodyLink {
  b2Body* body = nullptr;
  PhysicsWorld* world = nullptr;
  Transform* transform = nullptr;
  Rigidbody2D* rigidbody = nullptr;    // null: the static body of a collider that found none
  std::vector<Collider2D*> colliders;  // colliders whose fixtures sit on this body
  // The transform pose last written from the body or pushed to it. A transform
  // that no longer shows it was moved by code and teleports the body.
  Vector2 syncedPosition;
  float syncedRotation = 0;  // degrees
  // The transform's pose version when its pose was last compared with the
  // synced one or written: while it is the same, the pose is too.
  uint64_t seenVersion = ~uint64_t{0};
  // The body's own pose when it was last written to its transform or pushed
  // from it: a body still there has not moved since.
  Vector2 bodyPosition;
  float bodyAngle = 0;  // radians, as Box2D keeps it
  // The transform's depth in the hierarchy, worked out when anything was last
  // re-parented (Transform::parentChanges() then).
  int depth = 0;
  uint64_t depthAt = ~uint64_t{0};
};

}  // namespace detail
}  // namespace engine
