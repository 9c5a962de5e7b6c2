/*
 * Holds the outline and, when shapes are collected, shifts a copy by the collider's offset and
 * splits it into convex pieces; an outline that cannot be split adds none.
 */
#include "platform/physics/polygon_collider_2d.h"

#include <utility>

#include "platform/physics/collider_shapes.h"
#include "platform/physics/shape_geometry.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::CollectShapes(detail::ColliderShapes& out) const {
  std::vector<Vector2> outline;
  outline.reserve(points_.size());
  for (Vector2 p : points_) outline.push_back(p + offset());
  for (auto& piece : detail::DecomposeConvex(std::move(outline))) out.polygons.push_back(std::move(piece));
}

}  // namespace engine
