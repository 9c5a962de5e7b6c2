// Distant hill strips that repeat seamlessly along x, and the shared ridge
// and vegetation pieces.
#include <cmath>
#include <tuple>

#include "game/art/art_painters.h"
#include "game/art/scenery_kit.h"

using engine::Color;
using engine::Vector2;

namespace {
constexpr float kTau = 6.2831853f;

// Triangle wave that repeats every 1 and stays within 0 to 1: t = 0 gives 0, 0.25 gives 0.5 and
// 0.5 gives the top of 1. The floor makes it hold for negative t too, so -0.25 also gives 0.5.
float Tri(float t) { return 1.0f - 2.0f * std::abs(t - std::floor(t) - 0.5f); }
}  // namespace

// Each wave runs a whole number of cycles per period, so the heights at x and x + period agree and
// the strip tiles; a factor such as 2.5 would leave a step at the seam. The result counts upwards,
// so callers subtract it from baseY. period must not be zero.
float Ridge::HeightAt(float x) const {
  const float u = x / period;
  const float p0 = ArtHash(seed) * kTau, p1 = ArtHash(seed + 1) * kTau, p2 = ArtHash(seed + 2) * kTau;
  switch (shape) {
    case Shape::Peaks: {
      const float h = 0.65f * Tri(u * 3 + p0 / kTau) + 0.35f * Tri(u * 7 + p1 / kTau);
      // h lies in 0 to 1, and squaring it widens the valleys and sharpens the peaks. Heights run
      // from -0.4 to 1.2 amplitudes, with h = 0.5 landing on baseY.
      return amplitude * (h * h * 1.6f - 0.4f);
    }
    case Shape::Mesa: {
      float h =
          0.6f * std::sin(u * kTau * 2 + p0) + 0.3f * std::sin(u * kTau * 3 + p1) + 0.1f * std::sin(u * kTau * 7 + p2);
      // Just the part above 0.25 is pressed down: h = 1 becomes 0.31, while the low side can still
      // reach -1, which is 2.2 amplitudes below baseY after scaling.
      if (h > 0.25f) h = 0.25f + (h - 0.25f) * 0.08f;  // flat tops with steep sides
      return amplitude * (h * 2.2f);
    }
    case Shape::Dunes: {
      const float t = u * 4 + p0 / kTau;
      const float crest = 1.0f - std::pow(Tri(t), 1.8f);
      return amplitude * (0.75f * (1 - crest) + 0.25f * std::sin(u * kTau * 2 + p1) - 0.3f);
    }
    case Shape::Rolling:
      break;
  }
  // Rolling, and any shape without a case of its own, ends here. The weights add up to 1, so the
  // height stays within one amplitude of baseY.
  return amplitude * (0.55f * std::sin(u * kTau * 2 + p0) + 0.3f * std::sin(u * kTau * 3 + p1) +
                      0.15f * std::sin(u * kTau * 5 + p2));
}

ArtShape Ridge::Silhouette(float x0, float x1, float bottom) const {
  std::vector<Vector2> pts;
  for (float x = x0; x < x1; x += 3) pts.push_back({x, baseY - HeightAt(x)});
  // The loop stops short of x1: from -2 to 514 its last sample is at 511. Without this extra point
  // the right side would slant.
  pts.push_back({x1, baseY - HeightAt(x1)});
  pts.push_back({x1, bottom});
  pts.push_back({x0, bottom});
  return ArtShape::Polygon(std::move(pts));
}

// The outline overshoots the raster by 2 pixels on both sides, which keeps its upright edges away
// from the seam.
void PaintRidge(Raster& r, const Ridge& ridge, float bottom, Color top, Color base) {
  const ArtShape s = ridge.Silhouette(-2, static_cast<float>(r.width()) + 2, bottom);
  r.Fill(s, RasterPaint::Linear({0, ridge.baseY - ridge.amplitude}, {0, bottom}, top, base));
}

void DrawRoundTree(Raster& r, float x, float gy, float size, Color leaves) {
  r.Fill(ArtShape::RoundRect({x - size * 0.06f, gy - size * 0.45f}, {x + size * 0.06f, gy + 2}, size * 0.03f),
         ArtShade(leaves, -0.45f));
  for (auto [dx, dy, rr] : {std::tuple{0.0f, 0.62f, 0.3f}, {-0.18f, 0.45f, 0.22f}, {0.2f, 0.47f, 0.22f}}) {
    r.Fill(ArtShape::Circle({x + dx * size, gy - dy * size}, rr * size), leaves);
  }
  r.Fill(ArtShape::Circle({x - size * 0.08f, gy - size * 0.7f}, size * 0.12f), ArtShade(leaves, 0.15f));
}

void DrawCactus(Raster& r, float x, float gy, float size, Color color) {
  const float w = size * 0.09f;
  r.Fill(ArtShape::Capsule({x, gy}, {x, gy - size}, w), color);
  r.Fill(ArtShape::Line(
             {{x, gy - size * 0.45f}, {x - size * 0.25f, gy - size * 0.45f}, {x - size * 0.25f, gy - size * 0.75f}},
             w * 1.5f),
         color);
  r.Fill(ArtShape::Line(
             {{x, gy - size * 0.6f}, {x + size * 0.22f, gy - size * 0.6f}, {x + size * 0.22f, gy - size * 0.85f}},
             w * 1.4f),
         color);
}

void DrawPine(Raster& r, float x, float gy, float size, Color color, bool snowy) {
  r.Fill(ArtShape::RoundRect({x - size * 0.05f, gy - size * 0.2f}, {x + size * 0.05f, gy + 2}, 1),
         ArtShade(color, -0.4f));
  // Tiers go from the bottom up, each narrower and drawn over the tip of the one below: the first
  // spans 0.15 to 0.57 of size above the ground, the second 0.40 to 0.82. The last tip reaches
  // 1.07 of size.
  for (int i = 0; i < 3; ++i) {
    const float t = static_cast<float>(i);
    const float base = gy - size * (0.15f + 0.25f * t), apex = base - size * 0.42f, half = size * (0.32f - 0.07f * t);
    const ArtShape tier = ArtShape::Polygon({{x, apex}, {x + half, base}, {x - half, base}});
    r.Fill(tier, color);
    if (snowy) {
      // The outer corners sit 45% of the way down at 45% of the half width, so they lie exactly on
      // the tier's slopes. The middle point stops at 36%, which notches the lower edge.
      const ArtShape cap = ArtShape::Polygon({{x, apex},
                                              {x + half * 0.45f, apex + (base - apex) * 0.45f},
                                              {x, apex + (base - apex) * 0.36f},
                                              {x - half * 0.45f, apex + (base - apex) * 0.45f}});
      r.Fill(cap, ArtRgb(0xf6faff));
    }
  }
}

ArtPicture PaintHills(const StageDef& stage, int layer) {
  // The far range is pale and soft, so half the pixels carry it.
  const int kStripW = layer == 0 ? 512 : 1024, kStripH = kStripW / 4;
  const float ppu = static_cast<float>(kStripW) / 20.0f;
  ArtPicture pic{Raster(kStripW, kStripH), {0.5f, 0}, ppu, {}};
  Raster& r = pic.raster;
  const StageTheme& t = stage.theme;
  const SurfaceStyle style = SurfaceStyleOf(stage);
  const float W = static_cast<float>(kStripW), H = static_cast<float>(kStripH);
  Ridge ridge;
  // The period must equal the strip's width, or the left and right edges would not meet.
  ridge.period = W;
  // HeightAt reads three seeds in a row, so the step of 7 keeps the layers apart: 11 to 13 for
  // layer 0 and 18 to 20 for layer 1.
  ridge.seed = 11u + static_cast<unsigned>(layer) * 7u;
  if (layer == 0) {
    ridge.baseY = H * 0.45f;
    ridge.amplitude = H * 0.22f;
    ridge.shape = FarRidgeShape(style);
    const Color far = ArtMix(t.hills, t.skyBottom, 0.45f);
    PaintRidge(r, ridge, H, ArtMix(far, t.skyBottom, 0.2f), far);
    if (style == SurfaceStyle::Snow) {
      // Snow caps on the peaks: the silhouette above a line, whitened.
      const CoverageMask caps = ridge.Silhouette(-2, W + 2, H)
                                    .Mask(kStripW, kStripH)
                                    .Intersect(ArtShape::Polygon({{0, 0},
                                                                  {W, 0},
                                                                  {W, ridge.baseY - ridge.amplitude * 0.35f},
                                                                  {0, ridge.baseY - ridge.amplitude * 0.35f}})
                                                   .Mask(kStripW, kStripH));
      r.Fill(caps, ArtRgb(0xf8fbff, 0.95f));
    }
    return pic;
  }
  ridge.baseY = H * 0.62f;
  ridge.amplitude = H * 0.13f;
  ridge.shape = style == SurfaceStyle::Sand ? Ridge::Shape::Dunes : Ridge::Shape::Rolling;
  const Color near = ArtMix(t.hills, t.ground, 0.12f);
  const Color plant = style == SurfaceStyle::Grass  ? ArtShade(near, -0.3f)
                      : style == SurfaceStyle::Sand ? ArtRgb(0x6f9a4a)
                                                    : ArtRgb(0x3f6a62);
  // Plants first so the ridge's edge runs over their feet; each is drawn a
  // strip's width to either side too, so the seam carries them across.
  const int count = style == SurfaceStyle::Sand ? 7 : 16;
  for (int i = 0; i < count; ++i) {
    // Each plant gets its own slot and a hashed shift inside it. With 16 plants on 1024 pixels a
    // slot is 64 wide, so a hash of 0.5 puts the first plant at 25.6.
    const float x =
        (static_cast<float>(i) + ArtHash(static_cast<uint32_t>(i) * 31u + 5u) * 0.8f) * W / static_cast<float>(count);
    const float size = H * (0.14f + 0.12f * ArtHash(static_cast<uint32_t>(i) * 17u + 3u));
    for (float dx : {-W, 0.0f, W}) {
      const float px = x + dx;
      // Drops the copies that lie wholly off the strip; no plant reaches as far as one size to the
      // side.
      if (px < -size || px > W + size) continue;
      // The height is taken at x, not px, so all copies of a plant stand equally high. The extra 3
      // pixels sink the foot below the ridge line, where the ridge painted last covers it.
      const float gy = ridge.baseY - ridge.HeightAt(x) + 3;
      if (style == SurfaceStyle::Grass) DrawRoundTree(r, px, gy, size, plant);
      if (style == SurfaceStyle::Sand) DrawCactus(r, px, gy, size * 0.8f, plant);
      if (style == SurfaceStyle::Snow) DrawPine(r, px, gy, size * 1.2f, plant, true);
    }
  }
  PaintRidge(r, ridge, H, ArtShade(near, 0.12f), ArtShade(near, -0.08f));
  return pic;
}
