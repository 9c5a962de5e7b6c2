// Cargo and pickups: the wooden crate, the six coins, the gem and the fuel can.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/art/art_kit.h"
#include "game/art/art_painters.h"
#include "game/art/bitmap_font.h"

using engine::Color;
using engine::Vector2;

namespace {

// Turns metres into whole pixels and keeps the result within 4 to 1024, so a tiny or huge size
// still gives a usable raster. The pictures keep the same pixels per metre even when the limit
// applies.
int Side(float metres) { return std::clamp(static_cast<int>(std::lround(metres * kPickupArtPixelsPerMetre)), 4, 1024); }

// The face and the rim have separate colours, which lets the 50 and 100 coins be two-toned.
struct CoinLook {
  Color light, base, dark, rimLight, rimDark;
};

CoinLook LookOf(int value) {
  switch (value) {
    case 1:
      return {ArtRgb(0xf7b48a), ArtRgb(0xc8693a), ArtRgb(0x6e3014), ArtRgb(0xe89a6c), ArtRgb(0x8a3e1a)};
    case 5:
      return {ArtRgb(0xe8dc96), ArtRgb(0xa08c3c), ArtRgb(0x4a4212), ArtRgb(0xd0c070), ArtRgb(0x665a1c)};
    case 10:
      return {ArtRgb(0xffffff), ArtRgb(0xb9c4ce), ArtRgb(0x4e5a66), ArtRgb(0xe4eaf0), ArtRgb(0x7a8692)};
    case 50:
      return {ArtRgb(0xfff2a8), ArtRgb(0xf2b818), ArtRgb(0x8a5600), ArtRgb(0xf4f7fa), ArtRgb(0x8a96a2)};
    case 100:
      return {ArtRgb(0xffffff), ArtRgb(0xd2e2f0), ArtRgb(0x1e4e9a), ArtRgb(0x7ab8ff), ArtRgb(0x1f4fa8)};
    default:
      // Serves the wallet's coin, drawn with value 0, as well as amounts without a case of their
      // own.
      return {ArtRgb(0xfff2a0), ArtRgb(0xf2b818), ArtRgb(0x8a5600), ArtRgb(0xffd866), ArtRgb(0xb07808)};
  }
}

}  // namespace

// R is the full radius with the outline included: the disc is drawn at R - ow / 2 so that the ink
// ends at R. PaintCoin can therefore pass half the raster's side without clipping the coin.
void DrawCoin(Raster& r, Vector2 c, float R, int value, float ow) {
  const int W = r.width(), H = r.height();
  const CoinLook k = LookOf(value);
  r.FillOutlined(
      ArtShape::Circle(c, R - ow / 2),
      RasterPaint::Linear({c.x - R * 0.7f, c.y - R * 0.7f}, {c.x + R * 0.7f, c.y + R * 0.7f}, k.rimLight, k.rimDark),
      ArtInk(), ow);
  // The 50 and 100 coins have a smaller face to make room for the beads, which lie between 0.825
  // and 0.915 of R.
  const float face = R * (value == 50 || value == 100 ? 0.74f : 0.8f);
  // A slightly larger dark disc under the face leaves a thin line around it.
  r.Fill(ArtShape::Circle(c, face + ow * 0.3f).Mask(W, H), ArtAlpha(k.dark, 0.7f));
  r.Fill(ArtShape::Circle(c, face).Mask(W, H),
         RasterPaint::Radial({c.x - R * 0.3f, c.y - R * 0.35f}, R * 1.3f,
                             {{0, k.light}, {0.45f, k.base}, {1, ArtShade(k.base, -0.25f)}}));
  // A groove inside the face.
  r.Fill(ArtShape::Ring(c, face * 0.88f, face * 0.88f - std::max(1.0f, R * 0.025f)).Mask(W, H),
         ArtAlpha(k.dark, 0.35f));
  if (value == 50 || value == 100) {
    // The big coins carry a ring of beads between rim and face.
    const int beads = value == 100 ? 16 : 12;
    for (int i = 0; i < beads; ++i) {
      // Spaces the beads evenly, 22.5 degrees apart for 16 and 30 degrees for 12.
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(beads);
      const Vector2 p{c.x + std::cos(a) * R * 0.87f, c.y - std::sin(a) * R * 0.87f};
      r.Fill(ArtShape::Circle(p, R * 0.045f), value == 100 ? ArtRgb(0xe8f4ff) : ArtRgb(0xffe066));
    }
  }
  if (value > 0) {
    const std::string text = std::to_string(value);
    // Width of the number in font cells. The gap after the last digit is taken off so that it does
    // not count towards the width.
    const float cells = static_cast<float>(text.size() * BitmapFont::kAdvance - 1);
    // The tighter of two limits wins: the digits may be 1.1 face radii high and 1.42 wide, so a
    // long number gets smaller cells instead of running over the groove.
    const float cell = std::min(face * 1.1f / BitmapFont::kGlyphHeight, face * 1.42f / cells);
    const float bold = cell * 0.12f;
    // A light copy, moved right and down by about a third of a cell, goes under the dark digits
    // and makes them look engraved. The star below is treated the same way.
    r.Fill(BitmapFont::CenteredTextMask(text, {c.x + cell * 0.3f, c.y + cell * 0.35f}, cell, W, H, bold),
           ArtAlpha(k.light, 0.9f));
    r.Fill(BitmapFont::CenteredTextMask(text, c, cell, W, H, bold), ArtShade(k.dark, -0.1f));
  } else {
    // The wallet's coin: a star instead of a number.
    r.Fill(ArtShape::Star({c.x + R * 0.04f, c.y + R * 0.05f}, face * 0.62f, face * 0.28f, 5).Mask(W, H),
           ArtAlpha(k.light, 0.9f));
    r.Fill(ArtShape::Star(c, face * 0.62f, face * 0.28f, 5).Mask(W, H), ArtShade(k.base, -0.3f));
  }
  // Shine: a bright arc on the rim and a soft gleam on the face.
  r.Fill(ArtShape::Arc(c, R * 0.9f, R * 0.08f, 105, 160, true).Mask(W, H), Color{1, 1, 1, 0.75f});
  r.Fill(
      ArtShape::Ellipse({c.x - R * 0.3f, c.y - R * 0.35f}, {R * 0.25f, R * 0.13f}).Mask(W, H).Blurred(R * 0.1f, W, H),
      Color{1, 1, 1, 0.35f});
}

void DrawGem(Raster& r, Vector2 c, float w, float ow) {
  const int W = r.width(), H = r.height();
  // Maps fractions of the width w to pixels. The shift of 0.05 centres the gem vertically: its top
  // at -0.36 and tip at 0.46 end up 0.41 above and below c.
  auto P = [&](float x, float y) { return Vector2{c.x + x * w, c.y + (y - 0.05f) * w}; };
  const Vector2 gl = P(-0.5f, -0.12f), g1 = P(-0.18f, -0.12f), g2 = P(0.18f, -0.12f), gr = P(0.5f, -0.12f);
  const Vector2 t0 = P(-0.28f, -0.36f), t1 = P(0, -0.36f), t2 = P(0.28f, -0.36f), tip = P(0, 0.46f);
  // The outer corners are enough here, as t1 lies on the top edge and g1 and g2 lie inside.
  const ArtShape outline = ArtShape::Polygon({t0, t2, gr, tip, gl});
  r.DropShadow(outline.Mask(W, H), {0, w * 0.04f}, w * 0.08f, Color{0, 0, 0, 0.25f});
  r.Fill(outline.Mask(W, H, ow / 2), ArtInk());
  // The ink was grown by half of ow and this mask shrunk by the same amount, so clipping the
  // facets to it leaves a border ow wide.
  const CoverageMask inside = outline.Mask(W, H, -ow / 2);
  struct Facet {
    std::vector<Vector2> pts;
    uint32_t color;
  };
  const Facet facets[] = {
      {{gl, t0, g1}, 0x7fe0f8}, {{t0, t1, g1}, 0xc8f6ff},  {{t1, g2, g1}, 0x5ccbef},  {{t1, t2, g2}, 0xeafcff},
      {{t2, gr, g2}, 0x3aa8dc}, {{gl, g1, tip}, 0x2e9bd6}, {{g1, g2, tip}, 0x5ec6ee}, {{g2, gr, tip}, 0x1a70b8},
  };
  // Each facet is grown by half a pixel so that neighbours overlap and no ink shines through
  // between them.
  for (const Facet& f : facets) r.Fill(ArtShape::Polygon(f.pts).Mask(W, H, 0.5f).Intersect(inside), ArtRgb(f.color));
  // The edge lines need a loop of their own; drawn along with the fills, they would be partly
  // covered by the next facet.
  for (const Facet& f : facets)
    r.Fill(ArtShape::Polygon(f.pts).OutlineMask(W, H, std::max(1.0f, ow * 0.35f)).Intersect(inside),
           Color{1, 1, 1, 0.45f});
  // Sparkles.
  r.Fill(ArtShape::Star(P(-0.2f, -0.26f), w * 0.14f, w * 0.025f, 4).Mask(W, H), Color{1, 1, 1, 0.95f});
  r.Fill(ArtShape::Star(P(0.22f, 0.06f), w * 0.08f, w * 0.015f, 4).Mask(W, H), Color{1, 1, 1, 0.8f});
}

void DrawJerrycan(Raster& r, Vector2 c, float h, Color color, float ow) {
  const int W = r.width(), H = r.height();
  // The width follows from the height, so callers only have to leave room for 0.74 h.
  const float w = h * 0.74f, top = c.y - h / 2, bottom = c.y + h / 2;
  const float bodyTop = top + h * 0.17f;
  // The spout, leaning forward from the top-right shoulder.
  const ArtShape spout = ArtShape::RoundedPolygon({{c.x + w * 0.18f, bodyTop + h * 0.04f},
                                                   {c.x + w * 0.3f, top + h * 0.03f},
                                                   {c.x + w * 0.46f, top + h * 0.07f},
                                                   {c.x + w * 0.42f, bodyTop + h * 0.08f}},
                                                  h * 0.02f);
  // Spout and handle come before the body, which starts at bodyTop and hides their lower ends.
  r.FillOutlined(spout, ArtRgb(0xf2c230), ArtInk(), ow);
  // The handle: a bar with three finger holes.
  const ArtShape handle =
      ArtShape::RoundRect({c.x - w * 0.44f, top + h * 0.015f}, {c.x + w * 0.16f, bodyTop + h * 0.06f}, h * 0.05f);
  r.FillOutlined(handle, ArtShade(color, -0.1f), ArtInk(), ow);
  for (int i = 0; i < 3; ++i) {
    const float x = c.x - w * 0.34f + static_cast<float>(i) * w * 0.17f;
    const ArtShape hole =
        ArtShape::RoundRect({x - w * 0.055f, top + h * 0.05f}, {x + w * 0.055f, top + h * 0.12f}, h * 0.03f);
    // The holes are really cut out, so the background shows through them. This clears whatever the
    // raster held there before, so anything meant to appear behind the can must not be drawn on
    // this raster first. The ink rim follows because the erase would remove it.
    r.Erase(hole.Mask(W, H, ow / 2));
    r.Fill(hole.OutlineMask(W, H, ow), ArtInk());
  }
  // Inset by half the outline so that the ink stays within the width w and above the bottom.
  const ArtShape body =
      ArtShape::RoundRect({c.x - w / 2 + ow / 2, bodyTop}, {c.x + w / 2 - ow / 2, bottom - ow / 2}, h * 0.09f);
  ArtPaintPart(r, body, color, ow, bodyTop, bottom, 0.35f, 0.3f);
  // A recessed panel with a white drop on it.
  const ArtShape panel =
      ArtShape::RoundRect({c.x - w * 0.32f, bodyTop + h * 0.1f}, {c.x + w * 0.32f, bottom - h * 0.1f}, h * 0.06f);
  r.Fill(panel.Mask(W, H), ArtShade(color, -0.18f));
  // The light line goes 1 pixel below the dark one and is drawn first, which makes the panel look
  // pressed in.
  r.Fill(panel.OutlineMask(W, H, ow * 0.6f).Shifted(0, 1), Color{1, 1, 1, 0.25f});
  r.Fill(panel.OutlineMask(W, H, ow * 0.6f), ArtAlpha(ArtShade(color, -0.5f), 0.8f));
  const float rd = w * 0.17f;
  // The drop reaches 2.1 radii above its centre but just 1 below, so the centre is lowered to make
  // it sit about the middle of the panel.
  const Vector2 dc{c.x, (bodyTop + bottom) / 2 + rd * 0.45f};
  std::vector<Vector2> drop{{dc.x, dc.y - rd * 2.1f}};
  // The arc runs from 152 degrees through the bottom to 388, which is 28 past a full turn. The
  // straight sides from the tip at 2.1 radii touch the circle at about 28 degrees, so they pass
  // into the arc without a visible corner.
  for (const Vector2& p : ArtShape::ArcPoints(dc, rd, 152, 388)) drop.push_back(p);
  const ArtShape dropShape = ArtShape::Polygon(drop);
  r.Fill(dropShape.Mask(W, H, ow * 0.4f), ArtAlpha(ArtInk(), 0.5f));
  r.Fill(dropShape.Mask(W, H), ArtRgb(0xffffff));
  r.Fill(ArtShape::Ellipse({dc.x - rd * 0.35f, dc.y - rd * 0.1f}, {rd * 0.16f, rd * 0.3f}).Mask(W, H),
         ArtRgb(0xbfe6ff));
}

ArtPicture PaintCrate(float size) {
  const int n = Side(size);
  const float N = static_cast<float>(n);
  ArtPicture pic{Raster(n, n), {0.5f, 0.5f}, kPickupArtPixelsPerMetre, {}};
  Raster& r = pic.raster;
  // The lower limit keeps the outline visible on small crates. b is the width of the frame, 15% of
  // the side.
  const float ow = std::max(1.5f, N * 0.035f), b = N * 0.15f;
  const Color frame = ArtRgb(0xe2aa5e), panelWood = ArtRgb(0xb27636), seam = ArtRgb(0x6a4018);
  const ArtShape outer = ArtShape::RoundRect({ow / 2, ow / 2}, {N - ow / 2, N - ow / 2}, N * 0.05f);
  r.FillOutlined(outer, frame, ArtInk(), ow);
  const ArtShape inner = ArtShape::RoundRect({b, b}, {N - b, N - b}, N * 0.02f);
  // Planks, grain and brace are clipped to this mask so that they never spill onto the frame.
  const CoverageMask in = inner.Mask(n, n);
  r.Fill(in, RasterPaint::Linear({0, b}, {0, N - b}, ArtShade(panelWood, 0.08f), ArtShade(panelWood, -0.15f)));
  // Three planks with faint grain.
  for (int i = 1; i < 3; ++i) {
    // The two seams at one and two thirds of the inner height divide it into three planks.
    const float y = b + (N - 2 * b) * static_cast<float>(i) / 3;
    r.Fill(ArtShape::Capsule({b, y}, {N - b, y}, std::max(0.6f, N * 0.008f)).Mask(n, n).Intersect(in), seam);
  }
  for (int i = 0; i < 7; ++i) {
    // Places the seven grain lines from 8% to 92% of the inner height, 14% apart.
    const float y = b + (N - 2 * b) * (0.08f + 0.14f * static_cast<float>(i));
    std::vector<Vector2> grain;
    for (int k = 0; k <= 12; ++k) {
      const float x = b + (N - 2 * b) * static_cast<float>(k) / 12;
      // The term with i shifts each wave, so neighbouring lines do not run in parallel.
      grain.push_back({x, y + std::sin(static_cast<float>(k) * 0.9f + static_cast<float>(i) * 2.1f) * N * 0.008f});
    }
    r.Fill(ArtShape::Line(grain, std::max(0.6f, N * 0.006f)).Mask(n, n).Intersect(in), ArtAlpha(seam, 0.3f));
  }
  // The cross brace, corner to corner.
  const float bw = N * 0.1f;
  // Runs from bottom left to top right and overshoots the inner square by a fifth of bw above and
  // below; the clipping trims the ends flush with the frame.
  const ArtShape brace = ArtShape::Polygon({{b - bw, N - b + bw * 0.2f},
                                            {b + bw, N - b + bw * 0.2f},
                                            {N - b + bw, b - bw * 0.2f},
                                            {N - b - bw, b - bw * 0.2f}});
  // Ink on the grown mask and wood on the shrunk one leave an outline ow wide along the brace.
  r.Fill(brace.Mask(n, n, ow / 2).Intersect(in), ArtInk());
  r.Fill(brace.Mask(n, n, -ow / 2).Intersect(in), ArtShade(frame, -0.05f));
  // Comes after the brace, whose ends would otherwise cover the frame's inner line.
  r.Fill(inner.OutlineMask(n, n, ow), ArtInk());
  ArtShadeInside(r, outer, ow, 0, N, 0.3f, 0.3f);
  // Nails in the frame's corners.
  for (float x : {b * 0.55f, N - b * 0.55f})
    for (float y : {b * 0.55f, N - b * 0.55f}) {
      // At 0.55 of b the nails sit near the middle of the frame's width. They follow the shading
      // so that it does not tint them.
      r.Fill(ArtShape::Circle({x, y}, std::max(1.0f, N * 0.022f)), ArtRgb(0x5a4a3a));
      r.Fill(ArtShape::Circle({x - N * 0.006f, y - N * 0.006f}, std::max(0.5f, N * 0.008f)), ArtRgb(0xd8d0c4));
    }
  return pic;
}

ArtPicture PaintCoin(int value) {
  // The 100 coin is 0.8 metres across and the others 0.6.
  const int n = Side(value == 100 ? 0.8f : 0.6f);
  ArtPicture pic{Raster(n, n), {0.5f, 0.5f}, kPickupArtPixelsPerMetre, {}};
  const float half = static_cast<float>(n) / 2;
  DrawCoin(pic.raster, {half, half}, half, value, std::max(2.0f, static_cast<float>(n) * 0.035f));
  return pic;
}

ArtPicture PaintGem() {
  const int n = Side(0.6f);
  ArtPicture pic{Raster(n, n), {0.5f, 0.5f}, kPickupArtPixelsPerMetre, {}};
  const float half = static_cast<float>(n) / 2;
  // The gem takes 94% of the width, which leaves a margin for its outline and shadow.
  DrawGem(pic.raster, {half, half}, static_cast<float>(n) * 0.94f, std::max(2.0f, static_cast<float>(n) * 0.035f));
  return pic;
}

ArtPicture PaintFuelCan() {
  const int w = Side(0.55f), h = Side(0.7f);
  ArtPicture pic{Raster(w, h), {0.5f, 0.5f}, kPickupArtPixelsPerMetre, {}};
  const float H = static_cast<float>(h);
  // At 0.96 of the height the can is about 0.71 H wide, which fits the raster's 0.79 H.
  DrawJerrycan(pic.raster, {static_cast<float>(w) / 2, H / 2}, H * 0.96f, ArtRgb(0xd8342c), std::max(2.0f, H * 0.028f));
  return pic;
}
