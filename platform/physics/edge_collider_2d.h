#pragma once
// A line of connected segments: the terrain. It is one-sided and its solid side
// is to the RIGHT of the direction the points run, its surface facing LEFT:
// for points given left to right (increasing x) the ground is below the line
// and bodies rest on top of it, also when they land fast. A body that gets
// below the line passes up through it. Turning or mirroring the object turns
// the sides with it.
#include <vector>

#include "platform/physics/collider_2d.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  // At least two points; points closer than 5 mm to the previous one are dropped.
  void SetPoints(std::vector<Vector2> points);

 protected:
  void CollectShapes(detail::ColliderShapes& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
