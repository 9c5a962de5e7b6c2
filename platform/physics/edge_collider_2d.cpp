/*
 * Supplies one open chain, shifting each point by the offset and keeping the given order, because
 * that order decides which side is solid.
 */
#include "platform/physics/edge_collider_2d.h"

#include <utility>

#include "platform/physics/collider_shapes.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::CollectShapes(detail::ColliderShapes& out) const {
  out.chain.reserve(points_.size());
  for (Vector2 p : points_) out.chain.push_back(p + offset());
}

}  // namespace engine
