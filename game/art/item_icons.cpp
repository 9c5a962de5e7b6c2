// The coloured icons: stars, padlock, wallet coin and gem, fuel pump, the
// garage's upgrades (engine, spring, tank, tyre) and the exchange shop.
#include <cmath>

#include "game/art/art_kit.h"
#include "game/art/art_painters.h"
#include "game/art/bitmap_font.h"

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kOw = 5;
// The helpers below use fixed coordinates and masks for a square of this side, so the raster they
// draw on has to be this large.
constexpr int kSide = 128;

// Call this before painting the shape itself, or the shadow would lie on top of it.
void Shadow(Raster& r, const ArtShape& s) { r.DropShadow(s.Mask(kSide, kSide), {0, 4}, 6, Color{0, 0, 0, 0.3f}); }

void Star(Raster& r, bool filled) {
  const ArtShape star = ArtShape::RoundedPolygon(ArtShape::Star({64, 68}, 58, 27, 5).contours().front(), 6);
  if (filled) {
    Shadow(r, star);
    ArtPaintPart(r, star, RasterPaint::Linear({0, 12}, {0, 120}, ArtRgb(0xffe870), ArtRgb(0xf5a000)), kOw, 12, 120,
                 0.45f, 0.3f);
    // A smaller star, moved up and to the left and then blurred, gives a soft gleam instead of a
    // second hard outline.
    const ArtShape inner = ArtShape::RoundedPolygon(ArtShape::Star({60, 62}, 30, 14, 5).contours().front(), 4);
    r.Fill(inner.Mask(kSide, kSide).Blurred(4, kSide, kSide), Color{1, 1, 1, 0.35f});
  } else {
    r.FillOutlined(star, RasterPaint::Linear({0, 12}, {0, 120}, ArtRgb(0x8c929c), ArtRgb(0x5e646e)), ArtInk(), kOw);
    // Sunk in: a shadow along the inside of the top edge.
    const CoverageMask inside = star.Mask(kSide, kSide, -kOw / 2);
    // Taking away the same mask moved 5 pixels down leaves a band under the edges that face
    // upwards.
    r.Fill(inside.Subtract(inside.Shifted(0, 5)), Color{0, 0, 0, 0.3f});
  }
}

void Padlock(Raster& r) {
  std::vector<Vector2> path{{38, 66}};
  // The arc runs from 180 to 0 degrees over the top, from (38, 44) to (90, 44), and so joins the
  // two straight legs of the shackle.
  for (const Vector2& p : ArtShape::ArcPoints({64, 44}, 26, 180, 0)) path.push_back(p);
  path.push_back({90, 66});
  // A wider ink line under the metal one serves as the outline, 2.5 pixels on each side.
  r.Fill(ArtShape::Line(path, 14 + kOw).Mask(kSide, kSide), ArtInk());
  r.Fill(
      ArtShape::Line(path, 14).Mask(kSide, kSide),
      RasterPaint::Linear({30, 0}, {98, 0}, {{0, ArtRgb(0x8a949e)}, {0.3f, ArtRgb(0xf4f6f8)}, {1, ArtRgb(0x6e7882)}}));
  // The body starts at 58 and is painted after the shackle, so it hides the leg ends at 66.
  const ArtShape body = ArtShape::RoundRect({26, 58}, {102, 114}, 12);
  Shadow(r, body);
  ArtPaintPart(r, body, RasterPaint::Linear({0, 58}, {0, 114}, ArtRgb(0xffd84a), ArtRgb(0xd88e00)), kOw, 58, 114, 0.45f,
               0.35f);
  r.Fill(ArtShape::Circle({64, 80}, 9), ArtInk());
  r.Fill(ArtShape::RoundedPolygon({{60, 82}, {68, 82}, {71, 100}, {57, 100}}, 2), ArtInk());
}

void FuelTank(Raster& r) {
  const ArtShape tank = ArtShape::RoundRect({18, 34}, {110, 108}, 22);
  Shadow(r, tank);
  // The neck is drawn before the tank, which starts at 34 and hides the neck's lower end at 38.
  r.FillOutlined(ArtShape::RoundRect({52, 18}, {76, 38}, 5), ArtRgb(0x5a626c), ArtInk(), kOw);
  ArtPaintPart(r, tank, ArtRgb(0x3f86d6), kOw, 34, 108, 0.4f, 0.35f);
  // A dial on the tank, reading nearly full.
  const Vector2 c{64, 74};
  r.FillOutlined(ArtShape::Circle(c, 24), ArtRgb(0xf6f8fa), ArtInk(), 4);
  r.Fill(ArtShape::Arc(c, 17, 5, -20, 40, false).Mask(kSide, kSide), ArtRgb(0x3cba4a));
  r.Fill(ArtShape::Arc(c, 17, 5, 140, 200, false).Mask(kSide, kSide), ArtRgb(0xe0483c));
  // The needle points about 38 degrees above the right-hand horizontal, inside the green arc from
  // -20 to 40.
  r.Fill(ArtShape::Capsule(c, {c.x + 14, c.y - 11}, 2.5f), ArtInk());
  r.Fill(ArtShape::Circle(c, 4), ArtInk());
}

void Engine(Raster& r) {
  const Color steel = ArtRgb(0x8e9aa8);
  const ArtShape block = ArtShape::RoundRect({30, 56}, {104, 104}, 8);
  Shadow(r, block);
  // Pulley and belt on the front.
  r.FillOutlined(ArtShape::Circle({28, 86}, 16), ArtRgb(0x4a5058), ArtInk(), kOw);
  ArtPaintPart(r, block, steel, kOw, 56, 104, 0.35f, 0.3f);
  for (float y : {68.0f, 80.0f, 92.0f}) r.Fill(ArtShape::Capsule({40, y}, {94, y}, 2.5f), ArtShade(steel, -0.35f));
  const ArtShape head = ArtShape::RoundRect({36, 38}, {98, 58}, 6);
  ArtPaintPart(r, head, ArtShade(steel, -0.15f), kOw, 38, 58, 0.3f, 0.3f);
  // The engine is stacked upwards with overlaps of 2 pixels: the intake ends at 40 over the head's
  // top at 38, as the head ends at 58 over the block's top at 56. This leaves no gap between the
  // parts.
  const ArtShape intake = ArtShape::RoundRect({46, 16}, {86, 40}, 10);
  ArtPaintPart(r, intake, ArtRgb(0xf0782a), kOw, 16, 40, 0.4f, 0.3f);
  r.Fill(ArtShape::Circle({28, 86}, 6), ArtRgb(0xc8d0d8));
  // Exhaust pipe out of the back.
  r.Fill(ArtShape::Line({{98, 64}, {114, 64}, {114, 110}}, 9 + kOw).Mask(kSide, kSide), ArtInk());
  r.Fill(ArtShape::Line({{98, 64}, {114, 64}, {114, 110}}, 9).Mask(kSide, kSide), ArtRgb(0x6a727c));
}

void Spring(Raster& r) {
  const Color coil = ArtRgb(0xe84a2a);
  // The rod comes first so that both passes of the coil run across it.
  r.FillOutlined(ArtShape::RoundRect({56, 14}, {72, 114}, 5), ArtRgb(0x4a5058), ArtInk(), kOw);
  constexpr int kTurns = 5;
  const float top = 28, bottom = 100, step = (bottom - top) / kTurns;
  // Back halves of the coil first, darker; then the front halves over them.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kTurns; ++i) {
      const float y = top + step * static_cast<float>(i);
      // The two passes share end points and form one zigzag. With a step of 14.4 the first turn
      // goes from (92, 28) to (36, 35.2) in the dark pass and on to (92, 42.4) in the bright one,
      // where the next turn starts.
      const Vector2 a = pass == 0 ? Vector2{92, y} : Vector2{36, y + step * 0.5f};
      const Vector2 b = pass == 0 ? Vector2{36, y + step * 0.5f} : Vector2{92, y + step};
      r.Fill(ArtShape::Capsule(a, b, 6 + kOw / 2).Mask(kSide, kSide), ArtInk());
      r.Fill(ArtShape::Capsule(a, b, 6).Mask(kSide, kSide), pass == 0 ? ArtShade(coil, -0.35f) : coil);
      if (pass == 1)
        r.Fill(ArtShape::Capsule(a + Vector2{0, -2}, b + Vector2{0, -2}, 1.8f).Mask(kSide, kSide),
               Color{1, 1, 1, 0.5f});
    }
  }
  // The end plates come last to cover the ends of the coil.
  for (float y : {14.0f, 102.0f})
    ArtPaintPart(r, ArtShape::RoundRect({30, y}, {98, y + 12}, 4), ArtRgb(0xb4bcc6), kOw, y, y + 12);
}

void Shop(Raster& r) {
  DrawCoin(r, {48, 50}, 34, 0, 4);
  DrawGem(r, {86, 84}, 58, 4);
  const Color green = ArtRgb(0x4cc23a);
  auto arrow = [&](float from, float to, Vector2 c, float rad) {
    const std::vector<Vector2> path = ArtShape::ArcPoints(c, rad, from, to);
    // The direction is taken from two points before the end, so the path needs at least three
    // points; with fewer, the unsigned index would wrap around.
    const Vector2 end = path.back(), prev = path[path.size() - 3];
    Vector2 dir = end - prev;
    // The lower limit avoids a division by zero if the two points coincide.
    dir = dir * (1 / std::max(1e-3f, dir.magnitude()));
    const Vector2 n{-dir.y, dir.x};
    const ArtShape head = ArtShape::Polygon({end + dir * 12, end + n * 10, end - n * 10});
    // Shaft and head are merged into one mask before filling, and all the ink goes down before the
    // green, so no ink line runs between shaft and head.
    r.Fill(ArtShape::Line(path, 7 + 4).Mask(kSide, kSide).Union(head.Mask(kSide, kSide, 2)), ArtInk());
    r.Fill(ArtShape::Line(path, 7).Mask(kSide, kSide).Union(head.Mask(kSide, kSide)), green);
  };
  arrow(80, 10, {76, 56}, 36);
  // The first arrow turned by 180 degrees about (64, 66): both angles grow by 180, and the centre
  // (76, 56) moves to (52, 76).
  arrow(260, 190, {52, 76}, 36);
}

}  // namespace

// Shared with the fuel gauge, so masks take the raster's own size instead of kSide. The shape is
// laid out in hundredths of h around c, while ow stays in pixels and does not shrink along: at h =
// 40 one layout unit is 0.4 pixels.
void DrawFuelPump(Raster& r, Vector2 c, float h, float ow) {
  const int W = r.width(), H = r.height();
  const float s = h / 100;
  auto P = [&](float x, float y) { return Vector2{c.x + x * s, c.y + y * s}; };
  const Color red = ArtRgb(0xe0402e);
  // The hose from the side to the nozzle hooked on the right.
  const std::vector<Vector2> hose{P(18, -10), P(34, -10), P(38, 20), P(38, 30)};
  // The hose starts at 18, inside the body's right edge at 22, and is drawn first so the body
  // hides that end.
  r.Fill(ArtShape::Line(hose, 8 * s + ow).Mask(W, H), ArtInk());
  r.Fill(ArtShape::Line(hose, 8 * s).Mask(W, H), ArtRgb(0x3a3e46));
  r.FillOutlined(ArtShape::RoundedPolygon({P(26, -34), P(40, -30), P(40, -12), P(30, -14)}, 2 * s), ArtRgb(0x5a626c),
                 ArtInk(), ow);
  const ArtShape body = ArtShape::RoundRect(P(-34, -46), P(22, 42), 9 * s);
  ArtPaintPart(r, body, red, ow, c.y - 46 * s, c.y + 42 * s, 0.4f, 0.3f);
  const ArtShape screen = ArtShape::RoundRect(P(-24, -36), P(12, -10), 4 * s);
  r.FillOutlined(screen, RasterPaint::Linear(P(0, -36), P(0, -10), ArtRgb(0xfffbe8), ArtRgb(0xd8e8f0)), ArtInk(),
                 ow * 0.7f);
  r.FillOutlined(ArtShape::RoundRect(P(-40, 38), P(28, 50), 3 * s), ArtRgb(0x4a5058), ArtInk(), ow);
}

void PaintItemIcon(UiIcon icon, Raster& r) {
  switch (icon) {
    case UiIcon::StarFilled:
      Star(r, true);
      break;
    case UiIcon::StarEmpty:
      Star(r, false);
      break;
    case UiIcon::Padlock:
      Padlock(r);
      break;
    case UiIcon::Coin:
      DrawCoin(r, {64, 64}, 56, 0, kOw);
      break;
    case UiIcon::Gem:
      DrawGem(r, {64, 64}, 112, kOw);
      break;
    case UiIcon::FuelPump:
      DrawFuelPump(r, {68, 64}, 104, kOw);
      break;
    case UiIcon::FuelLow: {
      // The pump is smaller here than in the plain icon and moved up and left to make room for the
      // warning sign at the lower right.
      DrawFuelPump(r, {60, 60}, 96, kOw);
      const ArtShape sign = ArtShape::RoundedPolygon({{96, 62}, {124, 114}, {68, 114}}, 6);
      r.DropShadow(sign.Mask(kSide, kSide), {0, 3}, 4, Color{0, 0, 0, 0.3f});
      r.FillOutlined(sign, ArtRgb(0xffc61a), ArtInk(), 4);
      r.Fill(BitmapFont::CenteredTextMask("!", {96, 96}, 4, kSide, kSide, 0.8f), ArtInk());
      break;
    }
    case UiIcon::Engine:
      Engine(r);
      break;
    case UiIcon::Suspension:
      Spring(r);
      break;
    case UiIcon::FuelTank:
      FuelTank(r);
      break;
    case UiIcon::Tire:
      DrawWheel(r, {64, 64}, 58, "truck", ArtRgb(0xf0782a), 4);
      break;
    case UiIcon::Shop:
      Shop(r);
      break;
    // An icon without a case leaves the raster as it was.
    default:
      break;
  }
}

ArtPicture PaintIcon(UiIcon icon) {
  ArtPicture pic{Raster(kSide, kSide), {0.5f, 0.5f}, kUiArtPixelsPerUnit, {}};
  // The control icons get the first try; a false result passes the icon on to the item icons. The
  // raster has to be kSide square, as the helpers rely on it.
  if (!PaintControlIcon(icon, pic.raster)) PaintItemIcon(icon, pic.raster);
  return pic;
}
