// The sky, clouds, the terrain's surface band and the stage cards' landscapes.
#include <cmath>

#include "game/art/art_painters.h"
#include "game/art/scenery_kit.h"

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kTau = 6.2831853f;
constexpr int kSurfW = 256, kSurfH = 64;

// Where the ground line lies in the surface band, as a pixel row.
constexpr float kLineRow = kSurfH * kSurfaceLineFraction;

// Everything below a ridge line drawn across the band.
CoverageMask Below(const std::vector<Vector2>& edge, int w, int h) {
  // The polygon is closed two pixels outside the canvas, so its sides and bottom leave no soft
  // edge inside the picture.
  std::vector<Vector2> pts = edge;
  pts.push_back({static_cast<float>(w) + 2, static_cast<float>(h) + 2});
  pts.push_back({-2, static_cast<float>(h) + 2});
  return ArtShape::Polygon(std::move(pts)).Mask(w, h);
}

// A periodic edge across the band: y = base + sum of whole-period sines.
std::vector<Vector2> Edge(float base, float amp, unsigned seed, int w) {
  // The sines run 3 and 7 whole times across w, so the heights at x = 0 and x = w agree and the
  // strip tiles. Their weights add up to 1, which keeps the edge within `amp` of `base`. The
  // second phase comes from seed + 1, so neighbouring seeds share a phase.
  std::vector<Vector2> pts;
  const float p0 = ArtHash(seed) * kTau, p1 = ArtHash(seed + 1) * kTau;
  for (int x = -2; x <= w + 2; x += 2) {
    const float u = static_cast<float>(x) / static_cast<float>(w);
    pts.push_back({static_cast<float>(x),
                   base + amp * (0.6f * std::sin(u * kTau * 3 + p0) + 0.4f * std::sin(u * kTau * 7 + p1))});
  }
  return pts;
}

// Lays soil from about row `from` downwards over whatever surface is there, so it must come after
// the surface's own fills. Both the edge and the pebbles repeat across kSurfW.
void GroundTransition(Raster& r, const StageTheme& t, float from, unsigned seed) {
  const CoverageMask soil = Below(Edge(from, 3, seed, kSurfW), kSurfW, kSurfH);
  r.Fill(soil, RasterPaint::Linear({0, from}, {0, from + 10}, ArtShade(t.ground, 0.1f), t.ground));
  for (int i = 0; i < 14; ++i) {
    const float x = (static_cast<float>(i) + ArtHash(seed * 13u + static_cast<uint32_t>(i))) * kSurfW / 14.0f;
    const float y = from + 6 + ArtHash(seed * 7u + static_cast<uint32_t>(i)) * (kSurfH - from - 10);
    const float rr = 1.5f + 2 * ArtHash(seed * 3u + static_cast<uint32_t>(i));
    // Drawn a full width to the left and right as well, so a pebble cut by one side continues on
    // the other: one at x = 254 also appears at x = -2.
    for (float dx : {-static_cast<float>(kSurfW), 0.0f, static_cast<float>(kSurfW)})
      r.Fill(ArtShape::Ellipse({x + dx, y}, {rr * 1.4f, rr}), ArtShade(t.ground, -0.2f));
  }
}

}  // namespace

// Each style paints its surface mask first, then its details, and calls GroundTransition to cover
// the lower part with soil. Anything that may cross a side needs an edge that repeats or copies
// one width away, or the seam shows when the strip is tiled.
Raster PaintSurface(const StageDef& stage) {
  Raster r(kSurfW, kSurfH);
  const StageTheme& t = stage.theme;
  const float W = kSurfW;
  switch (SurfaceStyleOf(stage)) {
    case SurfaceStyle::Grass: {
      // This edge stays between 8 and 4 rows above the line, so the gradient starts at its highest
      // crest.
      const CoverageMask turf = Below(Edge(kLineRow - 6, 2, 3, kSurfW), kSurfW, kSurfH);
      r.Fill(turf, RasterPaint::Linear({0, kLineRow - 8}, {0, kLineRow + 14}, ArtShade(t.surface, 0.15f),
                                       ArtShade(t.surface, -0.15f)));
      // Blades along the top, spaced so the strip repeats exactly.
      constexpr int kBlades = 64;
      for (int i = 0; i < kBlades; ++i) {
        const float x = (static_cast<float>(i) + ArtHash(static_cast<uint32_t>(i) + 100u) * 0.6f) * W / kBlades;
        const float hgt = 5 + 9 * ArtHash(static_cast<uint32_t>(i) + 300u);
        const float lean = (ArtHash(static_cast<uint32_t>(i) + 500u) - 0.5f) * 5;
        // The shades cycle by threes. Blade 63 and blade 0 both take the lightest one, so two
        // light blades meet at the seam.
        const Color c = ArtShade(t.surface, (i % 3 == 0) ? 0.22f : (i % 3 == 1 ? 0.05f : -0.1f));
        for (float dx : {-W, 0.0f, W}) {
          // Blade roots sit 4 rows above the line, the lowest the turf's edge can dip, so no blade
          // floats over a trough.
          const float bx = x + dx, by = kLineRow - 4;
          r.Fill(ArtShape::Polygon({{bx - 2.2f, by}, {bx + lean, by - hgt}, {bx + 2.2f, by}}), c);
        }
      }
      GroundTransition(r, t, kLineRow + 12, 9);
      break;
    }
    case SurfaceStyle::Sand: {
      const CoverageMask sand = Below(Edge(kLineRow - 4, 2.5f, 5, kSurfW), kSurfW, kSurfH);
      r.Fill(sand, RasterPaint::Linear({0, kLineRow - 6}, {0, kLineRow + 18}, ArtShade(t.surface, 0.12f),
                                       ArtShade(t.surface, -0.1f)));
      for (int i = 0; i < 4; ++i) {
        // The four ripples are centred 1, 5.5, 10 and 14.5 rows below the line. The deepest
        // reaches 16, just above the soil, whose edge can rise to 17.
        const std::vector<Vector2> ripple =
            Edge(kLineRow + 1 + 4.5f * static_cast<float>(i), 1.5f, 20u + static_cast<unsigned>(i), kSurfW);
        r.Fill(ArtShape::Line(ripple, 1.4f).Mask(kSurfW, kSurfH).Intersect(sand),
               ArtAlpha(ArtShade(t.surface, -0.25f), 0.6f));
        std::vector<Vector2> lit = ripple;
        // Rows grow downwards, so this lifts a copy of the ripple to make its highlight. The first
        // one can rise 2 rows above the line where the sand may start only 1.5 above, hence the
        // Intersect with `sand`.
        for (Vector2& p : lit) p.y -= 1.5f;
        r.Fill(ArtShape::Line(lit, 1.0f).Mask(kSurfW, kSurfH).Intersect(sand), Color{1, 1, 1, 0.35f});
      }
      GroundTransition(r, t, kLineRow + 20, 11);
      break;
    }
    case SurfaceStyle::Snow: {
      // A lumpy blanket: a row of overlapping mounds that wraps around.
      CoverageMask snow = Below(Edge(kLineRow - 2, 1.5f, 7, kSurfW), kSurfW, kSurfH);
      // The mounds are joined into one mask and filled once, so overlaps do not show. A radius of
      // 10 puts the centre 3.5 rows below the line and the top 6.5 above it; the copies one width
      // away close the seam.
      constexpr int kLumps = 12;
      for (int i = 0; i < kLumps; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * W / kLumps;
        const float rr = 8 + 6 * ArtHash(static_cast<uint32_t>(i) + 40u);
        for (float dx : {-W, 0.0f, W})
          snow = snow.Union(ArtShape::Circle({x + dx, kLineRow - 2 + rr * 0.55f}, rr).Mask(kSurfW, kSurfH));
      }
      r.Fill(snow, RasterPaint::Linear({0, kLineRow - 12}, {0, kLineRow + 20}, ArtRgb(0xffffff),
                                       ArtMix(t.surface, ArtRgb(0xa8c4e4), 0.4f)));
      GroundTransition(r, t, kLineRow + 20, 13);
      // Same amplitude and seed as the soil edge GroundTransition has just drawn, one row higher,
      // so the icy line follows it exactly. Change either call's numbers and the other must
      // follow.
      r.Fill(ArtShape::Line(Edge(kLineRow + 19, 3, 13, kSurfW), 2.5f).Mask(kSurfW, kSurfH), ArtRgb(0xc4dcf4, 0.8f));
      for (int i = 0; i < 10; ++i) {
        const Vector2 p{(static_cast<float>(i) + ArtHash(static_cast<uint32_t>(i) + 60u)) * W / 10,
                        kLineRow + 2 + 12 * ArtHash(static_cast<uint32_t>(i) + 80u)};
        r.Fill(ArtShape::Star(p, 2.6f, 0.6f, 4), Color{1, 1, 1, 0.95f});
      }
      break;
    }
  }
  return r;
}

ArtPicture PaintSky(const StageDef& stage) {
  constexpr int kW = 8, kH = 256;
  // The gradient changes only from top to bottom, so a few columns are enough.
  ArtPicture pic{Raster(kW, kH), {0.5f, 0.5f}, kH / 20.0f, {}};
  pic.raster.Fill(ArtShape::Polygon({{0, 0}, {kW, 0}, {kW, kH}, {0, kH}}),
                  RasterPaint::Linear({0, 0}, {0, kH}, stage.theme.skyTop, stage.theme.skyBottom));
  return pic;
}

namespace {
// A cloud `width` pixels wide (half as tall) with a flat, shaded bottom.
void DrawCloud(Raster& r, Vector2 centre, float width, int variant) {
  const int W = r.width(), H = r.height();
  // Sizes are written for a cloud 256 pixels wide and scaled by k: a width of 72 gives k = 0.28.
  // `base` is the row of the flat bottom.
  const float k = width / 256, base = centre.y + 36 * k;
  CoverageMask puff;
  const int puffs = 5 + variant;
  for (int i = 0; i < puffs; ++i) {
    const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(puffs);
    // The sine makes the middle puffs largest: before the hash is added, the radius is 44 at u =
    // 0.5 and falls towards 22 at the ends, times k.
    const float rr = (22 + 22 * std::sin(u * 3.14159f) + 10 * ArtHash(static_cast<uint32_t>(variant * 19 + i))) * k;
    const float x =
        centre.x + (u - 0.5f) * (width - 68 * k) + (ArtHash(static_cast<uint32_t>(variant * 7 + i)) - 0.5f) * 12 * k;
    // The centre lies 0.7 radii above `base`, so a puff of radius 44 hangs 13.2 pixels below it.
    // The rectangle that follows cuts that off flat, and blurring after the cut softens the new
    // edge.
    puff = puff.Union(ArtShape::Circle({x, base - rr * 0.7f}, rr).Mask(W, H));
  }
  puff = puff.Intersect(
                 ArtShape::RoundRect({centre.x - width / 2 + 4 * k, 0}, {centre.x + width / 2 - 4 * k, base}, 12 * k)
                     .Mask(W, H))
             .Blurred(3 * k, W, H);
  r.Fill(puff, ArtRgb(0xffffff));
  // The shade fades in over the last 40 * k rows. It reuses the cloud's mask because on a stage
  // card the sky behind is already painted, and FillAtop alone would tint that too.
  r.FillAtop(puff, RasterPaint::Linear({0, base - 40 * k}, {0, base}, Color{0.78f, 0.85f, 0.95f, 0},
                                       Color{0.78f, 0.85f, 0.95f, 0.8f}));
}
}  // namespace

ArtPicture PaintCloud(int variant) {
  constexpr int kW = 256, kH = 128;
  ArtPicture pic{Raster(kW, kH), {0.5f, 0.5f}, 64, {}};
  // With k = 1 the flat bottom falls on row 92 + 36 = 128, the lower edge of the canvas.
  DrawCloud(pic.raster, {kW / 2.0f, kH / 2.0f + 28}, kW, variant);
  return pic;
}

// Painted back to front: sky, sun, cloud, far ridge, plants, near ground. These layers may run
// past the card's rounded corners; the erase near the end trims them all at once.
ArtPicture PaintStageIcon(const StageDef& stage) {
  constexpr int kW = 256, kH = 160;
  ArtPicture pic{Raster(kW, kH), {0.5f, 0.5f}, kUiArtPixelsPerUnit, {}};
  Raster& r = pic.raster;
  const StageTheme& t = stage.theme;
  const SurfaceStyle style = SurfaceStyleOf(stage);
  const ArtShape card = ArtShape::RoundRect({2, 2}, {kW - 2, kH - 2}, 18);
  r.Fill(card, RasterPaint::Linear({0, 0}, {0, kH * 0.7f}, t.skyTop, t.skyBottom));
  const Vector2 sun = style == SurfaceStyle::Sand ? Vector2{190, 50} : Vector2{200, 40};
  const float sunR = style == SurfaceStyle::Sand ? 24.0f : 17.0f;
  const Color sunColor = style == SurfaceStyle::Sand   ? ArtRgb(0xfff0a0)
                         : style == SurfaceStyle::Snow ? ArtRgb(0xfdfdf4)
                                                       : ArtRgb(0xfff27a);
  // The glow goes under the disc and is 1.6 times its radius before blurring: 38.4 pixels for
  // sand, 27.2 otherwise.
  r.Fill(ArtShape::Circle(sun, sunR * 1.6f).Mask(kW, kH).Blurred(10, kW, kH), ArtAlpha(sunColor, 0.45f));
  r.Fill(ArtShape::Circle(sun, sunR), sunColor);
  if (style != SurfaceStyle::Sand) DrawCloud(r, {70, 40}, 72, 1);
  Ridge far;
  far.period = kW;
  far.seed = 11;
  far.baseY = kH * 0.55f;
  far.amplitude = kH * 0.12f;
  far.shape = FarRidgeShape(style);
  const Color farColor = ArtMix(t.hills, t.skyBottom, 0.35f);
  PaintRidge(r, far, kH, ArtMix(farColor, t.skyBottom, 0.2f), farColor);
  // Snow caps: the far ridge limited to what lies above a level row. With baseY 88 and amplitude
  // 19.2 that row is 82.24, so slopes rising less than 5.76 pixels above the mean stay bare.
  if (style == SurfaceStyle::Snow)
    r.Fill(far.Silhouette(-2, kW + 2, kH)
               .Mask(kW, kH)
               .Intersect(
                   ArtShape::Polygon(
                       {{0, 0}, {kW, 0}, {kW, far.baseY - far.amplitude * 0.3f}, {0, far.baseY - far.amplitude * 0.3f}})
                       .Mask(kW, kH)),
           ArtRgb(0xf8fbff));
  Ridge near;
  near.period = kW;
  near.seed = 4;
  near.baseY = kH * 0.8f;
  near.amplitude = kH * 0.07f;
  near.shape = style == SurfaceStyle::Sand ? Ridge::Shape::Dunes : Ridge::Shape::Rolling;
  // Vegetation stands on the near ground, the ground's surface band on top.
  const Color plant = style == SurfaceStyle::Grass  ? ArtShade(t.surface, -0.35f)
                      : style == SurfaceStyle::Sand ? ArtRgb(0x5f8f3e)
                                                    : ArtRgb(0x2f5a54);
  const float spots[] = {40, 92, 168, 214};
  for (int i = 0; i < 4; ++i) {
    // HeightAt counts upwards and rows count downwards, hence the subtraction. The extra 4 pixels
    // sink the foot of the plant into the ground, which is painted afterwards and hides it.
    const float x = spots[i], gy = near.baseY - near.HeightAt(x) + 4;
    const float size = 36 + 10 * ArtHash(static_cast<uint32_t>(i) + 7u);
    if (style == SurfaceStyle::Grass) DrawRoundTree(r, x, gy, size, plant);
    // Every other spot, so the desert gets cacti at x = 40 and x = 168 only.
    if (style == SurfaceStyle::Sand && i % 2 == 0) DrawCactus(r, x, gy, size, plant);
    if (style == SurfaceStyle::Snow) DrawPine(r, x, gy, size * 1.1f, plant, true);
  }
  const ArtShape ground = near.Silhouette(-2, kW + 2, kH);
  r.Fill(ground, RasterPaint::Linear({0, near.baseY}, {0, kH}, t.ground, ArtShade(t.ground, -0.2f)));
  std::vector<Vector2> top;
  for (float x = -2; x <= kW + 2; x += 3) top.push_back({x, near.baseY - near.HeightAt(x) + 3});
  r.Fill(ArtShape::Line(top, 10).Mask(kW, kH), t.surface);
  // Clip everything to the card's rounded corners and frame it.
  CoverageMask outside =
      ArtShape::Polygon({{0, 0}, {kW, 0}, {kW, kH}, {0, kH}}).Mask(kW, kH).Subtract(card.Mask(kW, kH));
  // `outside` keeps partial coverage along the card's rim, so the corners fade smoothly. The frame
  // must come after this, or the part of it beyond the rim would be erased.
  r.Erase(outside);
  r.Stroke(card, 5, ArtInk());
  r.Fill(ArtShape::RoundRect({10, 8}, {kW - 10, 14}, 3), Color{1, 1, 1, 0.35f});
  return pic;
}
