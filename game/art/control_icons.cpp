// The control glyphs (pause, play, next, restart, home, menu, close, music,
// sound, settings): white shapes with a soft shadow, to sit on coloured buttons.
#include <cmath>

#include "game/art/art_kit.h"
#include "game/art/art_painters.h"

using engine::Color;
using engine::Vector2;

namespace {

// Turns degrees into radians and closes the full circle for the note heads and the gear.
constexpr float kPi = 3.14159265358979f;

// Collects the shapes of one icon in a single mask, so overlapping parts get one fill and one
// shadow. Order counts: Cut removes only what was added before it, and a later Add can cover the
// hole again.
struct Glyph {
  Raster& r;
  CoverageMask mask;
  void Add(const ArtShape& s) { mask = mask.Union(s.Mask(r.width(), r.height())); }
  void Cut(const ArtShape& s, float grow = 0) { mask = mask.Subtract(s.Mask(r.width(), r.height(), grow)); }
};

// `dir` has to be of unit length, since it is scaled straight by `length`; n is `dir` turned a
// quarter, so the base lies square to it.
ArtShape ArrowHead(Vector2 tip, Vector2 dir, float length, float width) {
  const Vector2 n{-dir.y, dir.x};
  const Vector2 base = tip - dir * length;
  return ArtShape::RoundedPolygon({tip, base + n * (width / 2), base - n * (width / 2)}, 3);
}

void Speaker(Glyph& g) {
  g.Add(ArtShape::RoundedPolygon({{20, 50}, {40, 50}, {64, 26}, {64, 102}, {40, 78}, {20, 78}}, 4));
}

// Cuts a gap wider than the bar, then shadows glyph and bar together so they share one soft edge.
// The bar stays out of g.mask because PaintControlIcon fills it in red later; both capsules must
// keep the same numbers, or gap, shadow and bar drift apart.
void Slash(Raster& r, Glyph& g) {
  const ArtShape slash = ArtShape::Capsule({26, 26}, {102, 102}, 7);
  g.Cut(slash, 7);
  r.DropShadow(g.mask.Union(slash.Mask(128, 128)), {0, 4}, 6, Color{0, 0, 0, 0.35f});
}

void Note(Glyph& g) {
  const float tilt = -0.35f;
  for (Vector2 head : {Vector2{44, 92}, Vector2{90, 82}}) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 48; ++i) {
      // An ellipse of 15 by 11 turned by `tilt`; y runs down the canvas, so the negative angle
      // lifts the right side of the head.
      const float a = 2 * kPi * static_cast<float>(i) / 48;
      const float x = std::cos(a) * 15, y = std::sin(a) * 11;
      pts.push_back(
          {head.x + x * std::cos(tilt) - y * std::sin(tilt), head.y + x * std::sin(tilt) + y * std::cos(tilt)});
    }
    g.Add(ArtShape::Polygon(pts));
    g.Add(ArtShape::RoundRect({head.x + 8, head.y - 62}, {head.x + 16, head.y - 4}, 3));
  }
  // The beam runs from x 52 to 106, the outer edges of the two stems (44 + 8 and 90 + 16), and its
  // slope follows the heads, so moving a head means moving the beam.
  g.Add(ArtShape::RoundedPolygon({{52, 26}, {106, 14}, {106, 32}, {52, 44}}, 3));
}

}  // namespace

// The glyph is gathered first, then shadowed, then filled, because each later layer covers the one
// below. An icon not handled here returns false before anything is drawn.
bool PaintControlIcon(UiIcon icon, Raster& r) {
  Glyph g{r, {}};
  bool offSlash = false;
  switch (icon) {
    case UiIcon::Pause:
      g.Add(ArtShape::RoundRect({36, 26}, {56, 102}, 7));
      g.Add(ArtShape::RoundRect({72, 26}, {92, 102}, 7));
      break;
    case UiIcon::Play:
      g.Add(ArtShape::RoundedPolygon({{42, 24}, {104, 64}, {42, 104}}, 9));
      break;
    case UiIcon::Next:
      g.Add(ArtShape::RoundedPolygon({{28, 28}, {82, 64}, {28, 100}}, 8));
      g.Add(ArtShape::RoundRect({84, 28}, {100, 100}, 6));
      break;
    case UiIcon::Restart: {
      const Vector2 c{64, 68};
      g.Add(ArtShape::Arc(c, 34, 15, 140, 410, false));
      // 410 degrees is 50 past a full turn, so the arc ends near (86, 42). The tip sits 22 pixels
      // further along the tangent and the head is 30 long, which leaves its base 8 pixels back
      // over the arc without a gap.
      const float a = 410 * kPi / 180;
      const Vector2 end{c.x + std::cos(a) * 34, c.y - std::sin(a) * 34};
      const Vector2 dir{-std::sin(a), -std::cos(a)};  // counter-clockwise on screen
      g.Add(ArrowHead(end + dir * 22, dir, 30, 38));
      break;
    }
    case UiIcon::Home:
      g.Add(ArtShape::RoundedPolygon({{64, 18}, {112, 62}, {16, 62}}, 6));
      g.Add(ArtShape::RoundRect({30, 54}, {98, 106}, 6));
      g.Add(ArtShape::RoundRect({82, 26}, {96, 52}, 3));
      // The door is cut last and runs to y 110, past the wall's foot at 106, so it is open at the
      // bottom.
      g.Cut(ArtShape::RoundRect({54, 72}, {74, 110}, 5));
      break;
    case UiIcon::Menu:
      for (float y : {38.0f, 64.0f, 90.0f}) g.Add(ArtShape::Capsule({30, y}, {98, y}, 8));
      break;
    case UiIcon::Close:
      g.Add(ArtShape::Capsule({36, 36}, {92, 92}, 10));
      g.Add(ArtShape::Capsule({92, 36}, {36, 92}, 10));
      break;
    case UiIcon::MusicOn:
      Note(g);
      break;
    case UiIcon::MusicOff:
      Note(g);
      offSlash = true;
      break;
    case UiIcon::SoundOn:
    case UiIcon::SoundOff:
      Speaker(g);
      for (float rr : {20.0f, 36.0f}) g.Add(ArtShape::Arc({66, 64}, rr, 9, -48, 48, true));
      offSlash = icon == UiIcon::SoundOff;
      break;
    case UiIcon::Settings: {
      std::vector<Vector2> gear;
      constexpr int kTeeth = 8;
      for (int i = 0; i < kTeeth; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / kTeeth, step = 2 * kPi / kTeeth;
        // Each tooth goes root, tip, tip, root. With a 45 degree step the root spans about 18.9
        // degrees either side of the centre and the tip about 11.3, leaving roughly 7 degrees of
        // valley between teeth.
        for (auto [da, rr] : {std::pair{-0.3f, 36.0f}, {-0.18f, 50.0f}, {0.18f, 50.0f}, {0.3f, 36.0f}}) {
          const float a = a0 + da * step * 1.4f;
          gear.push_back({64 + std::cos(a) * rr, 64 - std::sin(a) * rr});
        }
      }
      g.Add(ArtShape::RoundedPolygon(gear, 3));
      g.Cut(ArtShape::Circle({64, 64}, 16));
      break;
    }
    default:
      return false;
  }
  if (offSlash) {
    Slash(r, g);
  } else {
    r.DropShadow(g.mask, {0, 4}, 6, Color{0, 0, 0, 0.35f});
  }
  r.Fill(g.mask, RasterPaint::Linear({0, 16}, {0, 112}, ArtRgb(0xffffff), ArtRgb(0xdfe6ee)));
  if (offSlash) {
    const ArtShape slash = ArtShape::Capsule({26, 26}, {102, 102}, 7);
    r.Fill(slash.Mask(128, 128), RasterPaint::Linear({0, 16}, {0, 112}, ArtRgb(0xff6a5a), ArtRgb(0xd8281e)));
  }
  return true;
}
