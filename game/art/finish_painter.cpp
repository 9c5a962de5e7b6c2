// The finish: a chequered flag on a pole, and a chequered post pair with a
// banner to hang between them.
#include <algorithm>
#include <cmath>

#include "game/art/art_kit.h"
#include "game/art/art_painters.h"
#include "game/art/bitmap_font.h"

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kPpu = kWorldArtPixelsPerMetre;
constexpr float kPoleHeight = 3.0f;

// Metres to whole pixels, rounded to the nearest, for canvas sizes.
int Px(float metres) { return static_cast<int>(std::lround(metres * kPpu)); }

// Position and size are in metres from the ground up, but the outline `ow` is in pixels. The
// bright stop at 0.35 makes the flat strip look round. The ball is drawn second to hide the pole's
// end and reaches 0.1 m above `height`, so the canvas needs room there.
void Pole(Raster& r, const ArtFrame& f, float x, float width, float height, float ow) {
  const ArtShape pole = f.Box({x - width / 2, 0}, {x + width / 2, height}, width / 2);
  r.FillOutlined(pole,
                 RasterPaint::Linear(f.P(x - width / 2, 0), f.P(x + width / 2, 0),
                                     {{0, ArtRgb(0x8a949e)}, {0.35f, ArtRgb(0xf4f6f8)}, {1, ArtRgb(0x6e7882)}}),
                 ArtInk(), ow);
  const Vector2 ball = f.P(x, height + 0.03f);
  r.FillOutlined(ArtShape::Circle(ball, f.L(0.07f)),
                 RasterPaint::Radial({ball.x - 2, ball.y - 3}, f.L(0.08f), ArtRgb(0xfff2a0), ArtRgb(0xd89a10)),
                 ArtInk(), ow);
}

}  // namespace

ArtPicture PaintFinishFlag() {
  const float poleX = 0.12f, flagW = 1.3f, flagH = 0.85f, top = kPoleHeight - 0.06f;
  const int w = Px(poleX + flagW + 0.15f), h = Px(kPoleHeight + 0.15f);
  // The pivot is the pole's foot as a fraction of the picture, so the flag is placed by where it
  // stands and not by its middle.
  ArtPicture pic{Raster(w, h), {poleX * kPpu / static_cast<float>(w), 0}, kPpu, {}};
  Raster& r = pic.raster;
  const ArtFrame f{kPpu, {poleX * kPpu, static_cast<float>(h)}};
  const float ow = 3;
  // The cloth: a grid bent by a travelling wave that grows away from the pole.
  auto at = [&](float s, float t) {
    // The factor s holds the cloth still at the pole and lets it swing freely at the far end,
    // where the shift is about 0.047 m. It does not depend on t, so a whole column moves together
    // and the squares keep their height.
    const float wave = 0.08f * std::sin(s * 6.2831853f * 1.1f) * s;
    return f.P(0.03f + s * flagW, top - t * flagH + wave);
  };
  // Adds six points from the start of a side and leaves out its end, which the next side supplies.
  // The sides must therefore be called in order around the outline; four of them give 24 points
  // without doubled corners.
  auto side = [&](float s0, float t0, float s1, float t1, std::vector<Vector2>& out) {
    for (int k = 0; k < 6; ++k) {
      const float q = static_cast<float>(k) / 6;
      out.push_back(at(s0 + (s1 - s0) * q, t0 + (t1 - t0) * q));
    }
  };
  std::vector<Vector2> edge;
  side(0, 0, 1, 0, edge);
  side(1, 0, 1, 1, edge);
  side(1, 1, 0, 1, edge);
  side(0, 1, 0, 0, edge);
  const ArtShape cloth = ArtShape::Polygon(edge);
  // Ink goes on half an outline too wide, then white on half an outline too narrow, which leaves a
  // border of `ow` pixels. The squares are clipped to the same inner mask so they do not paint
  // over that border.
  r.Fill(cloth.Mask(w, h, ow / 2), ArtInk());
  const CoverageMask inside = cloth.Mask(w, h, -ow / 2);
  r.Fill(inside, ArtRgb(0xfafafa));
  constexpr int kCols = 7, kRows = 5;
  for (int i = 0; i < kCols; ++i)
    for (int j = 0; j < kRows; ++j) {
      if ((i + j) % 2 == 0) continue;
      std::vector<Vector2> cell;
      const float s0 = static_cast<float>(i) / kCols, s1 = static_cast<float>(i + 1) / kCols;
      const float t0 = static_cast<float>(j) / kRows, t1 = static_cast<float>(j + 1) / kRows;
      // Squares are traced through the same bent grid as the cloth, so their edges follow the
      // wave.
      side(s0, t0, s1, t0, cell);
      side(s1, t0, s1, t1, cell);
      side(s1, t1, s0, t1, cell);
      side(s0, t1, s0, t0, cell);
      r.Fill(ArtShape::Polygon(cell).Mask(w, h).Intersect(inside), ArtRgb(0x26262c));
    }
  // Folds: light and shade following the wave's slope.
  std::vector<RasterPaint::Stop> folds;
  for (int k = 0; k <= 16; ++k) {
    const float s = static_cast<float>(k) / 16;
    // The cosine is the slope of the wave without its growth along s. Rising parts get white up to
    // 0.22 and falling parts black up to 0.3; at the pole the cosine is 1, so the cloth starts at
    // full light.
    const float slope = std::cos(s * 6.2831853f * 1.1f);
    folds.push_back({s, slope > 0 ? Color{1, 1, 1, 0.22f * slope} : Color{0, 0, 0, -0.3f * slope}});
  }
  r.FillAtop(inside, RasterPaint::Linear(at(0, 0), at(1, 0) + Vector2{0, 0}, folds));
  // Comes last so that it covers the cloth's near edge, which starts 0.03 m from the pole's
  // centre, inside its 0.04 m half width.
  Pole(r, f, 0, 0.08f, kPoleHeight, ow);
  return pic;
}

// The pivot and the frame's origin are both at the bottom centre, so height 0 is the ground. The
// canvas is wider than the post by 0.1 m on each side to hold the foot plate, which sticks out
// 0.07 m.
ArtPicture PaintFinishPost() {
  const float width = 0.22f, height = kPoleHeight;
  const int w = Px(width + 0.2f), h = Px(height + 0.15f);
  ArtPicture pic{Raster(w, h), {0.5f, 0}, kPpu, {}};
  Raster& r = pic.raster;
  const ArtFrame f{kPpu, {static_cast<float>(w) / 2, static_cast<float>(h)}};
  const float ow = 3;
  const ArtShape post = f.Box({-width / 2, 0}, {width / 2, height}, {0.03f, 0.03f, 0, 0});
  r.FillOutlined(post, ArtRgb(0xfafafa), ArtInk(), ow);
  const CoverageMask inside = post.Mask(w, h, -ow / 2);
  const float sq = width / 2;
  // Squares of 0.11 m do not divide 3 m evenly: the 28th row starts at 2.97 m and is cut off by
  // `inside`.
  for (int j = 0; j * sq < height; ++j)
    for (int i = 0; i < 2; ++i) {
      if ((i + j) % 2 == 0) continue;
      const float x0 = -width / 2 + static_cast<float>(i) * sq, y0 = static_cast<float>(j) * sq;
      r.Fill(f.Box({x0, y0}, {x0 + sq, y0 + sq}).Mask(w, h).Intersect(inside), ArtRgb(0x26262c));
    }
  r.FillAtop(inside,
             RasterPaint::Linear(f.P(-width / 2, 0), f.P(width / 2, 0),
                                 {{0, Color{1, 1, 1, 0.25f}}, {0.4f, Color{1, 1, 1, 0}}, {1, Color{0, 0, 0, 0.3f}}}));
  // A foot plate and a red cap.
  r.FillOutlined(f.Box({-width / 2 - 0.07f, 0.0f}, {width / 2 + 0.07f, 0.08f}, 0.02f), ArtRgb(0x5a626c), ArtInk(), ow);
  // Plate and cap follow the squares and the shading, so they hide both ends of the post and keep
  // their own colours.
  r.FillOutlined(
      f.Box({-width / 2 - 0.04f, height - 0.05f}, {width / 2 + 0.04f, height + 0.08f}, 0.04f),
      RasterPaint::Linear(f.P(0, height + 0.08f), f.P(0, height - 0.05f), ArtRgb(0xff7060), ArtRgb(0xb81e1e)), ArtInk(),
      ow);
  return pic;
}

// Works in canvas pixels, not metres, and has its pivot in the middle. The cloth is inset by half
// an outline so that the ink is not cut off at the canvas edge.
ArtPicture PaintFinishBanner() {
  const float width = 3.0f, height = 0.6f;
  const int w = Px(width), h = Px(height);
  ArtPicture pic{Raster(w, h), {0.5f, 0.5f}, kPpu, {}};
  Raster& r = pic.raster;
  const float W = static_cast<float>(w), H = static_cast<float>(h), ow = 3;
  const ArtShape cloth = ArtShape::RoundRect({ow / 2, ow / 2}, {W - ow / 2, H - ow / 2}, 6);
  r.FillOutlined(cloth, RasterPaint::Linear({0, 0}, {0, H}, ArtRgb(0xff5a48), ArtRgb(0xc42424)), ArtInk(), ow);
  const CoverageMask inside = cloth.Mask(w, h, -ow / 2);
  const float sq = H * 0.12f;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i * sq < W; ++i) {
      const bool dark = (i + row) % 2 == 0;
      // Each pass draws one row in the top band and one in the bottom. The bottom one is measured
      // up from the lower edge: row 0 starts two squares above it and row 1 one square, so the
      // band ends flush.
      for (float y0 : {ow / 2 + static_cast<float>(row) * sq, H - ow / 2 - static_cast<float>(2 - row) * sq}) {
        const float x0 = static_cast<float>(i) * sq;
        r.Fill(ArtShape::Polygon({{x0, y0}, {x0 + sq, y0}, {x0 + sq, y0 + sq}, {x0, y0 + sq}})
                   .Mask(w, h)
                   .Intersect(inside),
               dark ? ArtRgb(0x26262c) : ArtRgb(0xfafafa));
      }
    }
  // The bands take 4 * 0.12 of the height and leave 0.52 for the word; 60 percent of that, about
  // 0.31 of the banner, is shared among the font's seven rows.
  const float cell = (H - 4 * sq) * 0.6f / BitmapFont::kGlyphHeight;
  // The dark copy, moved 2 right and 3 down, has to come before the white word to read as its
  // shadow.
  r.Fill(BitmapFont::CenteredTextMask("FINISH", {W / 2 + 2, H / 2 + 3}, cell, w, h, cell * 0.2f),
         Color{0.3f, 0, 0, 0.5f});
  r.Fill(BitmapFont::CenteredTextMask("FINISH", {W / 2, H / 2}, cell, w, h, cell * 0.2f), ArtRgb(0xffffff));
  r.FillAtop(inside,
             RasterPaint::Linear({0, 0}, {0, H},
                                 {{0, Color{1, 1, 1, 0.2f}}, {0.5f, Color{1, 1, 1, 0}}, {1, Color{0, 0, 0, 0.2f}}}));
  return pic;
}
