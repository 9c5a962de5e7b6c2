#pragma once
// A background picture (distant hills, clouds) that follows the camera by a
// fraction of its movement, so it seems far away, and can repeat sideways to
// fill the view however far the vehicle drives. It uses its transform's
// position and scale; rotation is not used.
#include <memory>

#include "platform/core/math.h"
#include "platform/render/drawable.h"

namespace engine {

class Sprite;

class ParallaxLayer : public Drawable {
 public:
  // At most this many copies side by side, whatever the sprite's width.
  static constexpr int kMaxTiles = 256;

  ParallaxLayer() : Drawable(DrawKind::Parallax) {}

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Per axis: 0 stays put in the world like any sprite, 1 moves with the
  // camera (infinitely far); in between, the further the slower.
  Vector2 factor() const { return factor_; }
  void SetFactor(Vector2 f) { factor_ = f; }
  // The camera position at which the layer sits where its transform says.
  Vector2 referencePoint() const { return reference_; }
  void SetReferencePoint(Vector2 p) { reference_ = p; }
  // Repeats the picture along x across the whole view.
  bool repeatX() const { return repeatX_; }
  void SetRepeatX(bool repeat) { repeatX_ = repeat; }

  // Where the sprite's pivot is drawn for a camera at `cameraPosition`.
  Vector2 DrawnPosition(Vector2 cameraPosition) const;

  void BuildMesh(DrawMesh& out, const DrawView& view) const override;
  bool Bounds(WorldRect& out, const DrawView& view) const override;

 private:
  struct Tiling {
    Vector2 pivot;    // where the first copy's pivot is drawn
    WorldRect first;  // the first copy's box
    float step = 0;   // from one copy to the next along x
    int count = 0;
  };
  // The copies this view needs; false when there is nothing to draw.
  bool Tiles(const DrawView& view, Tiling& out) const;

  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  Vector2 factor_{0.5f, 0.5f};
  Vector2 reference_{0, 0};
  bool repeatX_ = true;
};

}  // namespace engine
