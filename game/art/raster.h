#pragma once
// A canvas of premultiplied float RGBA pixels (rows top to bottom) that the
// game's pictures are painted on, shape by shape, with anti-aliased coverage
// and source-over blending, then turned into a texture.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/art/art_shape.h"
#include "game/art/coverage_mask.h"
#include "game/art/raster_paint.h"
#include "platform/core/math.h"

namespace engine {
class Texture2D;
}

class Raster {
 public:
  static constexpr int kMaxSide = 4096;

  // A clear canvas; sides are clamped to 0..kMaxSide.
  Raster(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Straight-alpha colour; clear outside the canvas.
  engine::Color Pixel(int x, int y) const;

  // Source-over: the paint laid where the mask covers, times `opacity`.
  void Fill(const CoverageMask& mask, const RasterPaint& paint, float opacity = 1);
  void Fill(const ArtShape& shape, const RasterPaint& paint, float opacity = 1);
  // Paint laid only over what is drawn already, keeping its alpha: shading,
  // highlights and patterns that must stay inside a shape.
  void FillAtop(const CoverageMask& mask, const RasterPaint& paint, float opacity = 1);
  void FillAtop(const ArtShape& shape, const RasterPaint& paint, float opacity = 1);
  // A band `width` wide along the shape's edge.
  void Stroke(const ArtShape& shape, float width, const RasterPaint& paint, float opacity = 1);
  // The shape with an outline `width` wide centred on its edge; gives the
  // mask of the inside of the outline, for shading the part afterwards.
  CoverageMask FillOutlined(const ArtShape& shape, const RasterPaint& paint, engine::Color outline, float width);
  // A soft shadow of `mask` moved by `offset` pixels, its edge blurred over
  // `blurRadius` pixels.
  void DropShadow(const CoverageMask& mask, engine::Vector2 offset, float blurRadius, engine::Color color);
  // Takes coverage away: cuts holes.
  void Erase(const CoverageMask& mask, float amount = 1);
  // Another canvas laid over this one with its top-left pixel at (x, y).
  void Draw(const Raster& source, int x, int y, float opacity = 1);
  // This canvas's alpha as a mask (for shadows and clips of what is drawn).
  CoverageMask AlphaMask() const;

  // Straight-alpha RGBA8 rows top to bottom. Fully clear pixels next to drawn
  // ones take their colour, so bilinear sampling does not darken the edges.
  std::vector<uint8_t> ToRgba8() const;
  std::shared_ptr<engine::Texture2D> ToTexture() const;

 private:
  float* At(int x, int y) {
    return px_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  }
  const float* At(int x, int y) const { return const_cast<Raster*>(this)->At(x, y); }
  template <class Blend>
  void Apply(const CoverageMask& mask, const RasterPaint& paint, float opacity, Blend blend);

  int width_ = 0, height_ = 0;
  std::vector<float> px_;
};
