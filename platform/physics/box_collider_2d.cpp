/*
 * Hands the base collider four counter-clockwise corners around the offset; half sizes are made
 * absolute, so a size of (-2, 4) gives the same box as (2, 4).
 */
#include "platform/physics/box_collider_2d.h"

#include <cmath>

#include "platform/physics/collider_shapes.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::CollectShapes(detail::ColliderShapes& out) const {
  const float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
  const Vector2 c = offset();
  out.polygons.push_back({{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}});
}

}  // namespace engine
