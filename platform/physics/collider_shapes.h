#pragma once
// Internal: the geometry a collider asks for, in its own object's local space.
#include <vector>

#include "platform/core/math.h"

namespace engine::detail {

struct ColliderShapes {
  struct Circle {
    Vector2 center;
    float radius = 0;
  };
  std::vector<std::vector<Vector2>> polygons;  // each convex, at most 8 points
  std::vector<Circle> circles;
  // An open chain. The surface faces the left of the direction the points run,
  // so points given left to right make ground that is solid below the line.
  std::vector<Vector2> chain;
};

}  // namespace engine::detail
