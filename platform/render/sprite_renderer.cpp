/*
 * Turns a sprite, its pivot and an optional size override into a quad for the draw mesh and a box
 * for bounds. Both paths start from LocalRect, mirror that rectangle about the pivot, then apply
 * the object's transform, so a failed LocalRect means no mesh and no bounds.
 */
#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_mesh.h"
#include "platform/render/texture2d.h"

namespace engine {
namespace {
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
}  // namespace

// NaN, infinite and negative parts become 0, yet the override still counts as set; only ClearSize
// returns to the sprite's own size.
void SpriteRenderer::SetSize(Vector2 size) { size_ = Vector2{NonNegative(size.x), NonNegative(size.y)}; }

bool SpriteRenderer::LocalRect(Vector2& min, Vector2& max) const {
  if (!sprite_ || !sprite_->texture() || sprite_->rect().width <= 0 || sprite_->rect().height <= 0) return false;
  const Vector2 pivot = sprite_->pivot();
  const Vector2 size = size_ ? *size_ : sprite_->size();
  // With pivot.x 0.25 and width 4, x runs from -1 to 3; flipX later turns that into -3 to 1.
  min = {-pivot.x * size.x, -pivot.y * size.y};
  max = {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
  return true;
}

void SpriteRenderer::BuildMesh(DrawMesh& out, const DrawView& view) const {
  Vector2 min, max;
  if (!LocalRect(min, max)) return;
  SpriteQuad quad;
  // Mirroring about the pivot (the local origin) moves the rectangle as well
  // as flipping the picture inside it.
  quad.min = {flipX_ ? -max.x : min.x, flipY_ ? -max.y : min.y};
  quad.max = {flipX_ ? -min.x : max.x, flipY_ ? -min.y : max.y};
  quad.color = color_;
  quad.flipX = flipX_;
  quad.flipY = flipY_;
  quad.sliced = mode_ == SpriteDrawMode::Sliced;
  AppendSprite(out, *sprite_, quad, Affine2D::Of(transform()), &view.rect);
}

bool SpriteRenderer::Bounds(WorldRect& out, const DrawView& /*view*/) const {
  Vector2 min, max;
  if (!LocalRect(min, max)) return false;
  // Must mirror exactly as BuildMesh does, or the box stops matching the drawn quad.
  const WorldRect local{flipX_ ? -max.x : min.x, flipY_ ? -max.y : min.y, flipX_ ? -min.x : max.x,
                        flipY_ ? -min.y : max.y};
  out = Transformed(local, Affine2D::Of(transform()));
  return true;
}

}  // namespace engine
