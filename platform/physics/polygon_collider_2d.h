#pragma once
// A simple polygon outline (either winding). Box2D takes convex pieces of at
// most 8 points, so a concave or longer outline is split into such pieces; a
// degenerate or self-intersecting outline makes no shape and logs a warning.
#include <vector>

#include "platform/physics/collider_2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 protected:
  void CollectShapes(detail::ColliderShapes& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
