/*
 * Paints coverage masks into a float pixel buffer and turns the result into bytes or a texture.
 * Fill, FillAtop and Erase all run through Apply, which clips the mask to the canvas, finds the
 * paint's straight colour and the final alpha, and hands both to a small blend lambda; a shape
 * becomes a canvas-sized mask first. Draw combines two buffers directly. Colour stays multiplied
 * by alpha while painting, and Pixel and ToRgba8 divide it out again on the way out.
 */
#include "game/art/raster.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/render/texture2d.h"

using engine::Color;
using engine::Vector2;

Raster::Raster(int width, int height)
    : width_(std::clamp(width, 0, kMaxSide)), height_(std::clamp(height, 0, kMaxSide)) {
  // Zeroed floats make the canvas clear. A side clamped to 0 gives an empty buffer, and the
  // painting loops then have nothing to visit.
  px_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0.0f);
}

Color Raster::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const float* p = At(x, y);
  // Guards the division below. A stored (0.2, 0, 0, 0.5) reads back as straight red 0.4 with alpha
  // 0.5.
  if (p[3] <= 0) return Color::Clear();
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Calls `blend` with the stored pixel, the straight paint colour and an alpha above 0 and at most
// 1, so the lambdas need no range checks. The negated opacity test also turns away NaN.
template <class Blend>
void Raster::Apply(const CoverageMask& mask, const RasterPaint& paint, float opacity, Blend blend) {
  if (mask.empty() || !(opacity > 0)) return;
  // The overlap of mask and canvas, in canvas coordinates. A mask with left -3 and width 10 gives
  // x0 = 0 and x1 = 7, and its row is first read at index 3.
  const int x0 = std::max(0, mask.left()), y0 = std::max(0, mask.top());
  const int x1 = std::min(width_, mask.left() + mask.width()), y1 = std::min(height_, mask.top() + mask.height());
  if (x1 <= x0 || y1 <= y0) return;
  // Most paints are flat, or gradients straight up or across: those are
  // looked up once per row or once per column instead of at every pixel.
  const bool solid = paint.kind == RasterPaint::Kind::Solid || paint.stops.size() == 1;
  const bool linear = paint.kind == RasterPaint::Kind::Linear;
  // With equal x the projection in RasterPaint::At ignores x, so sampling at x = 0 serves the
  // whole row. A gradient whose two ends coincide also counts as vertical, which is why
  // `horizontal` excludes it.
  const bool vertical = linear && paint.from.x == paint.to.x;
  const bool horizontal = linear && !vertical && paint.from.y == paint.to.y;
  std::vector<Color> columns;
  if (horizontal) {
    columns.reserve(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) columns.push_back(paint.At({static_cast<float>(x) + 0.5f, 0}));
  }
  Color flat = solid ? paint.At({0, 0}) : Color::Clear();
  for (int y = y0; y < y1; ++y) {
    const float* row = mask.Row(y);
    const float py = static_cast<float>(y) + 0.5f;
    if (vertical) flat = paint.At({0, py});
    for (int x = x0; x < x1; ++x) {
      const float cov = row[x - mask.left()] * opacity;
      if (cov <= 0) continue;
      const Color c = (solid || vertical) ? flat
                      : horizontal        ? columns[static_cast<size_t>(x - x0)]
                                          : paint.At({static_cast<float>(x) + 0.5f, py});
      // Opacity may be above 1; without the clamp the blends' 1 - a could turn negative.
      const float a = std::clamp(c.a * cov, 0.0f, 1.0f);
      if (a <= 0) continue;
      blend(At(x, y), c, a);
    }
  }
}

void Raster::Fill(const CoverageMask& mask, const RasterPaint& paint, float opacity) {
  // Full alpha replaces the pixel outright. Otherwise red at a = 0.5 over opaque white gives (1,
  // 0.5, 0.5, 1).
  Apply(mask, paint, opacity, [](float* d, Color c, float a) {
    if (a >= 1) {
      d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 1;
      return;
    }
    const float k = 1 - a;
    d[0] = c.r * a + d[0] * k;
    d[1] = c.g * a + d[1] * k;
    d[2] = c.b * a + d[2] * k;
    d[3] = a + d[3] * k;
  });
}

void Raster::Fill(const ArtShape& shape, const RasterPaint& paint, float opacity) {
  Fill(shape.Mask(width_, height_), paint, opacity);
}

void Raster::FillAtop(const CoverageMask& mask, const RasterPaint& paint, float opacity) {
  // The paint is scaled by the alpha already there and d[3] is left alone. White at a = 0.5 over
  // black of alpha 0.5 stores 0.25, which is straight 0.5; a clear pixel gains nothing.
  Apply(mask, paint, opacity, [](float* d, Color c, float a) {
    const float k = 1 - a;
    d[0] = c.r * a * d[3] + d[0] * k;
    d[1] = c.g * a * d[3] + d[1] * k;
    d[2] = c.b * a * d[3] + d[2] * k;
  });
}

void Raster::FillAtop(const ArtShape& shape, const RasterPaint& paint, float opacity) {
  FillAtop(shape.Mask(width_, height_), paint, opacity);
}

void Raster::Stroke(const ArtShape& shape, float width, const RasterPaint& paint, float opacity) {
  Fill(shape.OutlineMask(width_, height_, width), paint, opacity);
}

CoverageMask Raster::FillOutlined(const ArtShape& shape, const RasterPaint& paint, Color outline, float width) {
  CoverageMask outer, inner;
  shape.OutlinedMasks(width_, height_, width, outer, inner);
  // The outline goes down first so that the soft rim of the inner fill blends into the outline
  // colour and not into the background.
  Fill(outer, outline);
  Fill(inner, paint);
  return inner;
}

void Raster::DropShadow(const CoverageMask& mask, Vector2 offset, float blurRadius, Color color) {
  // The offset is rounded to whole pixels, halves away from zero: 1.5 becomes 2 and -1.5 becomes
  // -2. The shadow is an ordinary Fill over what is already there, so it has to be drawn before
  // the thing that casts it.
  const CoverageMask moved =
      mask.Shifted(static_cast<int>(std::lround(offset.x)), static_cast<int>(std::lround(offset.y)));
  Fill(moved.Blurred(blurRadius, width_, height_), color);
}

void Raster::Erase(const CoverageMask& mask, float amount) {
  // White serves only for its full alpha, which makes `a` the coverage times `amount`. Scaling all
  // four channels together keeps the straight colour of what remains.
  Apply(mask, Color::White(), amount, [](float* d, Color, float a) {
    for (int i = 0; i < 4; ++i) d[i] *= 1 - a;
  });
}

void Raster::Draw(const Raster& source, int x, int y, float opacity) {
  if (!(opacity > 0)) return;
  for (int sy = 0; sy < source.height_; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= height_) continue;
    for (int sx = 0; sx < source.width_; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= width_) continue;
      const float* s = source.At(sx, sy);
      const float a = s[3] * opacity;
      if (a <= 0) continue;
      float* d = At(dx, dy);
      const float k = 1 - a;
      // The source is already multiplied by its alpha, so its colour is scaled by opacity alone;
      // using `a` here would apply the alpha twice.
      for (int i = 0; i < 3; ++i) d[i] = s[i] * opacity + d[i] * k;
      d[3] = a + d[3] * k;
    }
  }
}

// The mask starts at (0, 0) and has the canvas's size, so it lines up pixel for pixel when passed
// back to Fill or DropShadow.
CoverageMask Raster::AlphaMask() const {
  CoverageMask m(0, 0, width_, height_);
  for (int y = 0; y < height_; ++y) {
    float* row = m.Row(y);
    for (int x = 0; x < width_; ++x) row[x] = At(x, y)[3];
  }
  return m;
}

namespace {
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::vector<uint8_t> Raster::ToRgba8() const {
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  std::vector<uint8_t> out(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const float* p = px_.data() + i * 4;
    const float a = std::clamp(p[3], 0.0f, 1.0f);
    const uint8_t a8 = Byte(a);
    out[i * 4 + 3] = a8;
    // Alpha too small for a byte, such as 0.001, rounds to 0. The pixel keeps zero colour and
    // counts as clear in the second pass.
    if (a8 == 0) continue;
    const float inv = a8 == 255 ? 1.0f : 1.0f / a;
    for (int c = 0; c < 3; ++c) out[i * 4 + static_cast<size_t>(c)] = Byte(p[c] * inv);
  }
  // The ring of clear pixels around the drawing takes the mean colour of
  // their drawn neighbours: enough for bilinear sampling, which reads one
  // pixel beyond the edge.
  const int w = width_, h = height_;
  if (count == 0) return out;
  // `known` is fixed before any colour is spread, so pixels filled below do not feed their
  // neighbours and the ring stays one pixel wide.
  std::vector<uint8_t> known(count), near(static_cast<size_t>(w)), need(static_cast<size_t>(w));
  for (size_t i = 0; i < count; ++i) known[i] = out[i * 4 + 3] > 0;
  for (int y = 0; y < h; ++y) {
    const int y0 = std::max(0, y - 1), y1 = std::min(h - 1, y + 1);
    // near[x]: something is known in the 3x3 block around (x, y).
    std::fill(near.begin(), near.end(), 0);
    // This gathers only the rows above, at and below y within one column; the columns to either
    // side join when `need` is built.
    for (int ny = y0; ny <= y1; ++ny) {
      const uint8_t* k = known.data() + static_cast<size_t>(ny) * static_cast<size_t>(w);
      for (int x = 0; x < w; ++x) near[static_cast<size_t>(x)] |= k[x];
    }
    // need[x]: clear here but next to something drawn.
    const uint8_t* self = known.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    // The first and last columns lack a neighbour on one side and are handled apart from the loop;
    // a canvas one pixel wide has neither.
    need[0] = !self[0] && (near[0] | (w > 1 ? near[1] : 0));
    for (int x = 1; x + 1 < w; ++x)
      need[static_cast<size_t>(x)] = (self[x] ^ 1) & (near[static_cast<size_t>(x - 1)] | near[static_cast<size_t>(x)] |
                                                      near[static_cast<size_t>(x + 1)]);
    if (w > 1)
      need[static_cast<size_t>(w - 1)] =
          !self[w - 1] && (near[static_cast<size_t>(w - 2)] | near[static_cast<size_t>(w - 1)]);
    for (int x = 0; x < w; ++x) {
      if (!need[static_cast<size_t>(x)]) continue;
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      const int x0 = std::max(0, x - 1), x1 = std::min(w - 1, x + 1);
      int sum[3] = {0, 0, 0}, n = 0;
      for (int ny = y0; ny <= y1; ++ny) {
        for (int nx = x0; nx <= x1; ++nx) {
          const size_t j = static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx);
          if (!known[j]) continue;
          for (int c = 0; c < 3; ++c) sum[c] += out[j * 4 + static_cast<size_t>(c)];
          ++n;
        }
      }
      // `need` guarantees a drawn neighbour, so n is at least 1. The mean is cut to a whole number
      // (355 / 2 gives 177), and alpha stays 0.
      for (int c = 0; c < 3; ++c) out[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(sum[c] / n);
    }
  }
  return out;
}

std::shared_ptr<engine::Texture2D> Raster::ToTexture() const {
  if (auto tex = engine::Texture2D::FromRawPixels(width_, height_, ToRgba8())) {
    tex->Apply();
    return tex;
  }
  return engine::Texture2D::Create(width_, height_);  // empty, or a size no texture can have: clamped, and logged
}
