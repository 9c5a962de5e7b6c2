#pragma once
// A picture cut from a texture: a pixel rect, a pivot and a scale in pixels per
// world unit, with optional 9-slice borders for stretchable panels and buttons.
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace engine {

class Texture2D;

// Pixels of a texture, from its top-left corner, y down (like its rows).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Widths in pixels of the parts of a sprite that keep their size when it is
// drawn stretched: the corners and edges of a 9-slice.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  bool operator==(const SpriteBorder&) const = default;
};

// Normalised texture coordinates of the backend: (0, 0) is the top-left corner.
struct UvRect {
  float uMin = 0, vMin = 0, uMax = 1, vMax = 1;
};

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // `rect` is clipped to the texture; a pivot of (0, 0) is the sprite's
  // bottom-left corner and (0.5, 0.5) its centre; pixelsPerUnit <= 0 falls back
  // to the default; borders are clipped to half the rect on each axis. Bad
  // values log a warning. A null texture gives a sprite that draws nothing.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, PixelRect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kDefaultPixelsPerUnit,
                                        SpriteBorder border = {});
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kDefaultPixelsPerUnit, SpriteBorder border = {});

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  PixelRect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return ppu_; }
  SpriteBorder border() const { return border_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Size in world units: rect / pixelsPerUnit.
  Vector2 size() const { return {static_cast<float>(rect_.width) / ppu_, static_cast<float>(rect_.height) / ppu_}; }
  // Corners in local units relative to the pivot, y up.
  Vector2 localMin() const { return {-pivot_.x * size().x, -pivot_.y * size().y}; }
  Vector2 localMax() const { return {(1 - pivot_.x) * size().x, (1 - pivot_.y) * size().y}; }
  // Where the rect lies in the texture as it is now (its size may have changed
  // since the sprite was cut, so this is clipped again).
  UvRect uv() const;

 private:
  Sprite() = default;
  std::shared_ptr<Texture2D> texture_;
  PixelRect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float ppu_ = kDefaultPixelsPerUnit;
  SpriteBorder border_;
  std::string name_;
};

}  // namespace engine
