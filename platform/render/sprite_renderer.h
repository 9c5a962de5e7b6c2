#pragma once
// Draws a sprite at its transform: vehicles, crates, coins, pickups. Its
// colour is the material colour the picture is multiplied by; fading the
// alpha fades the sprite out.
#include <memory>
#include <optional>

#include "platform/core/math.h"
#include "platform/render/drawable.h"

namespace engine {

class Sprite;

enum class SpriteDrawMode {
  Simple,  // the picture stretched over the drawn size
  Sliced,  // 9-slice: the sprite's borders keep their size
};

class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() : Drawable(DrawKind::Sprite) {}

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Mirrors the picture about the sprite's pivot.
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  SpriteDrawMode drawMode() const { return mode_; }
  void SetDrawMode(SpriteDrawMode mode) { mode_ = mode; }
  // Size in local units before the transform's scale, about the sprite's
  // pivot; unset, the sprite's own world size. Negative parts read as 0.
  std::optional<Vector2> size() const { return size_; }
  void SetSize(Vector2 size);
  void ClearSize() { size_.reset(); }

  // The drawn rectangle in local units (before flipping); false without a sprite.
  bool LocalRect(Vector2& min, Vector2& max) const;

  void BuildMesh(DrawMesh& out, const DrawView& view) const override;
  bool Bounds(WorldRect& out, const DrawView& view) const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
  SpriteDrawMode mode_ = SpriteDrawMode::Simple;
  std::optional<Vector2> size_;
};

}  // namespace engine
