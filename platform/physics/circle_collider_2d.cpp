/*
 * Supplies one circle centred on the offset, its radius made non-negative; a new radius rebuilds
 * the fixtures through the base class.
 */
#include "platform/physics/circle_collider_2d.h"

#include <cmath>

#include "platform/physics/collider_shapes.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::CollectShapes(detail::ColliderShapes& out) const {
  out.circles.push_back({offset(), std::fabs(radius_)});
}

}  // namespace engine
