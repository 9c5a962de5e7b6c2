/*
 * Places a sprite relative to the camera and lays out the row of copies that fills the view.
 * BuildMesh and Bounds both get their layout from Tiles, so the drawn geometry and the reported
 * box agree for the same view. Tiles starts from DrawnPosition, moves sideways by whole copies and
 * counts how many are needed. Nothing is kept between calls.
 */
#include "platform/render/parallax_layer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_mesh.h"
#include "platform/render/texture2d.h"

namespace engine {

Vector2 ParallaxLayer::DrawnPosition(Vector2 cameraPosition) const {
  const Vector2 p = transform().position().xy();
  return {p.x + (cameraPosition.x - reference_.x) * factor_.x, p.y + (cameraPosition.y - reference_.y) * factor_.y};
}

bool ParallaxLayer::Tiles(const DrawView& view, Tiling& out) const {
  if (!sprite_ || !sprite_->texture() || sprite_->rect().width <= 0 || sprite_->rect().height <= 0) return false;
  out.pivot = DrawnPosition(view.cameraPosition);
  const Vector3 scale = transform().lossyScale();
  const Vector2 lo = sprite_->localMin(), hi = sprite_->localMax();
  // A negative scale swaps the two ends, so they are sorted again; otherwise a mirrored layer
  // would get a negative step and not repeat.
  const float x0 = std::min(lo.x * scale.x, hi.x * scale.x), x1 = std::max(lo.x * scale.x, hi.x * scale.x);
  const float y0 = std::min(lo.y * scale.y, hi.y * scale.y), y1 = std::max(lo.y * scale.y, hi.y * scale.y);
  out.first = {out.pivot.x + x0, out.pivot.y + y0, out.pivot.x + x1, out.pivot.y + y1};
  out.step = x1 - x0;
  out.count = 1;
  if (!repeatX_ || !(out.step > 0) || !std::isfinite(out.step)) return true;
  // Shift to the copy that covers the view's left edge, then count to its right edge.
  const double k = std::floor((static_cast<double>(view.rect.xMin) - out.first.xMin) / out.step);
  if (!std::isfinite(k)) return true;
  // With a first copy from -5 to 5 and a view from 12 to 38, k is floor(17 / 10) = 1, so the copy
  // moves to 5..15 and ceil(33 / 10) = 4 copies reach 45.
  const float shift = static_cast<float>(k * out.step);
  out.pivot.x += shift;
  out.first.xMin += shift;
  out.first.xMax += shift;
  const double span = std::ceil((static_cast<double>(view.rect.xMax) - out.first.xMin) / out.step);
  // Clamped while still a double, because converting a value too large for int is undefined.
  out.count = static_cast<int>(std::clamp(span, 1.0, static_cast<double>(kMaxTiles)));
  return true;
}

void ParallaxLayer::BuildMesh(DrawMesh& out, const DrawView& view) const {
  Tiling tiles;
  if (!Tiles(view, tiles)) return;
  const Vector3 scale = transform().lossyScale();
  SpriteQuad quad;
  quad.min = sprite_->localMin();
  quad.max = sprite_->localMax();
  quad.color = color_;
  for (int i = 0; i < tiles.count; ++i) {
    const Affine2D xf{scale.x, 0, 0, scale.y, tiles.pivot.x + static_cast<float>(i) * tiles.step, tiles.pivot.y};
    AppendSprite(out, *sprite_, quad, xf);
  }
}

bool ParallaxLayer::Bounds(WorldRect& out, const DrawView& view) const {
  Tiling tiles;
  if (!Tiles(view, tiles)) return false;
  out = tiles.first;
  out.xMax += static_cast<float>(tiles.count - 1) * tiles.step;
  return true;
}

}  // namespace engine
