#pragma once
// Queries against the physics worlds of the loaded scenes (the active one and
// the one of objects kept across loads).
#include <limits>
#include <vector>

#include "platform/core/math.h"

namespace engine {
class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;    // valid for this frame only
  Rigidbody2D* rigidbody = nullptr;  // the collider's body, null for a static collider
  Vector2 point;
  Vector2 normal;
  float distance = 0;  // from the origin along the ray
  float fraction = 0;  // of the cast distance
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Longest ray Box2D is asked to cast; an infinite distance means this.
  static constexpr float kMaxRayLength = 100000.0f;

  // Gravity of the active scene's world, (0, -9.81) until changed; each scene
  // starts with that default.
  static Vector2 gravity();
  static void SetGravity(Vector2 g);

  // The first collider the ray meets. Trigger colliders are skipped unless
  // `hitTriggers`. A ray that starts inside a solid shape does not hit that
  // shape. Rays see the terrain's chain from both sides (unlike bodies), the
  // normal facing the ray's origin. A zero direction or a distance <= 0 hits
  // nothing.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity, bool hitTriggers = false);
  // Every collider the ray meets, nearest first (so a caller can skip its own
  // vehicle). Returns the number of hits written to `hits` (cleared first).
  static int RaycastAll(Vector2 origin, Vector2 direction, float distance, std::vector<RaycastHit2D>& hits,
                        bool hitTriggers = false);
  // A collider containing the point (the same one on every run), or null.
  static Collider2D* OverlapPoint(Vector2 point, bool hitTriggers = false);
};

}  // namespace engine
