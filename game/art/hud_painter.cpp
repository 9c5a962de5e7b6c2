// Interface pieces: the 9-sliced panel and buttons, the pedals, the bars and
// the fuel gauge's frame, and the loading spinner.
#include <cmath>

#include "game/art/art_kit.h"
#include "game/art/art_painters.h"

using engine::Color;
using engine::SpriteBorder;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;

// Centres the pivot and applies the shared interface scale. Pieces that are stretched pass a
// border; the pedals and the spinner leave it empty.
ArtPicture Blank(int w, int h, SpriteBorder border = {}) {
  return ArtPicture{Raster(w, h), {0.5f, 0.5f}, kUiArtPixelsPerUnit, border};
}

Color ButtonColor(ButtonLook look) {
  switch (look) {
    case ButtonLook::Blue:
      return ArtRgb(0x3a9ae8);
    case ButtonLook::Orange:
      return ArtRgb(0xf7a224);
    case ButtonLook::Red:
      return ArtRgb(0xe4493a);
    case ButtonLook::Grey:
      return ArtRgb(0x9aa2ac);
    case ButtonLook::Green:
      break;
  }
  // Green, and any look without a case of its own, gets this colour.
  return ArtRgb(0x5cc43c);
}

// Rubber ridges across a pedal: dark bars with a lit top edge.
void Ridges(Raster& r, float x0, float x1, float y0, float y1, int count, Color plate) {
  const float step = (y1 - y0) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    // The half step centres each bar in its share of the height. On the gas pedal, 104 to 192
    // split by 5 gives steps of 17.6 and a first bar at 112.8.
    const float y = y0 + step * (static_cast<float>(i) + 0.5f);
    // The white bar goes down first and 2 pixels lower, so the dark bar on top leaves just a thin
    // bright sliver of it showing.
    r.Fill(ArtShape::Capsule({x0, y + 2}, {x1, y + 2}, step * 0.26f), Color{1, 1, 1, 0.3f});
    r.Fill(ArtShape::Capsule({x0, y}, {x1, y}, step * 0.26f), ArtShade(plate, -0.45f));
  }
}

ArtPicture Bar(Color top, Color bottom, bool gloss) {
  ArtPicture pic = Blank(64, 32, {14, 14, 14, 14});
  Raster& r = pic.raster;
  const ArtShape bar = ArtShape::RoundRect({1, 1}, {63, 31}, 14);
  r.Fill(bar, RasterPaint::Linear({0, 1}, {0, 31}, top, bottom));
  if (gloss) {
    r.Fill(ArtShape::RoundRect({6, 4}, {58, 13}, 4.5f), Color{1, 1, 1, 0.55f});
    // This strip has tighter corners than the bar and would poke out at its rounded ends, so it is
    // painted atop what is already there instead of with a plain Fill.
    r.FillAtop(ArtShape::RoundRect({1, 24}, {63, 31}, 4), Color{0, 0, 0, 0.12f});
  }
  return pic;
}

}  // namespace

ArtPicture PaintPanel() {
  // The border has to hold the corners whole, or stretching would distort them. The outer curve
  // ends 34 pixels in and the inner line's curve 35, both inside 44.
  ArtPicture pic = Blank(128, 128, {44, 44, 44, 44});
  Raster& r = pic.raster;
  const ArtShape outer = ArtShape::RoundRect({4, 2}, {124, 122}, 30);
  // The shadow must come before the panel that covers it. The panel stops at 122 of 128 to leave
  // room for it below.
  r.DropShadow(outer.Mask(128, 128), {0, 3}, 4, Color{0, 0, 0, 0.3f});
  r.FillOutlined(outer, RasterPaint::Linear({0, 2}, {0, 122}, ArtRgb(0xfff7e2), ArtRgb(0xf0d6a0)), ArtInk(), 5);
  r.Stroke(ArtShape::RoundRect({14, 12}, {114, 112}, 21), 3, ArtAlpha(ArtRgb(0xd9ac66), 0.8f));
  r.Fill(ArtShape::RoundRect({20, 8}, {108, 14}, 3), Color{1, 1, 1, 0.6f});
  return pic;
}

ArtPicture PaintButton(ButtonLook look) {
  ArtPicture pic = Blank(128, 128, {40, 48, 40, 40});
  Raster& r = pic.raster;
  const Color base = ButtonColor(look);
  const ArtShape outer = ArtShape::RoundRect({3, 3}, {125, 125}, 28);
  // This dark plate reaches down to 125 but the lighter face stops at 113, so the strip left
  // between them reads as the button's thickness.
  r.FillOutlined(outer, ArtShade(base, -0.4f), ArtInk(), 5);
  const ArtShape face = ArtShape::RoundRect({5.5f, 5.5f}, {122.5f, 113}, 25);
  r.Fill(face, RasterPaint::Linear({0, 6}, {0, 113}, ArtShade(base, 0.3f), ArtShade(base, -0.08f)));
  r.Fill(ArtShape::RoundRect({14, 11}, {114, 52}, 18), Color{1, 1, 1, 0.28f});
  r.Fill(ArtShape::Circle({28, 24}, 5), Color{1, 1, 1, 0.7f});
  return pic;
}

ArtPicture PaintGasPedal() {
  ArtPicture pic = Blank(150, 230);
  Raster& r = pic.raster;
  const Color plate = ArtRgb(0x56c23a);
  // The stem goes first because the plate, which ends at 208, overlaps its top 8 pixels and casts
  // its shadow on it.
  r.FillOutlined(ArtShape::RoundRect({42, 200}, {108, 226}, 8),
                 RasterPaint::Linear({0, 200}, {0, 226}, ArtRgb(0xe4e8ec), ArtRgb(0x7a848e)), ArtInk(), 5);
  const ArtShape body = ArtShape::RoundRect({12, 6}, {138, 208}, 24);
  r.DropShadow(body.Mask(150, 230), {0, 5}, 6, Color{0, 0, 0, 0.35f});
  // The 6 and 208 passed after the outline width repeat the plate's top and bottom, as do the
  // gradient's ends. Change them together with the rectangle.
  ArtPaintPart(r, body, RasterPaint::Linear({0, 6}, {0, 208}, ArtShade(plate, 0.25f), ArtShade(plate, -0.25f)), 5, 6,
               208, 0.35f, 0.3f);
  // The ridges start at 104, clear of the arrow, which ends at 90.
  Ridges(r, 34, 116, 104, 192, 5, plate);
  const std::vector<Vector2> arrow{{75, 22}, {112, 62}, {89, 62}, {89, 90}, {61, 90}, {61, 62}, {38, 62}};
  const ArtShape a = ArtShape::RoundedPolygon(arrow, 4);
  // A dark copy 3 pixels lower, drawn before the white arrow so that only its lower rim shows.
  r.Fill(a.Mask(150, 230).Shifted(0, 3), ArtAlpha(ArtShade(plate, -0.6f), 0.6f));
  r.Fill(a, ArtRgb(0xffffff));
  return pic;
}

ArtPicture PaintBrakePedal() {
  ArtPicture pic = Blank(210, 170);
  Raster& r = pic.raster;
  const Color plate = ArtRgb(0xe2463a);
  r.FillOutlined(ArtShape::RoundRect({72, 140}, {138, 166}, 8),
                 RasterPaint::Linear({0, 140}, {0, 166}, ArtRgb(0xe4e8ec), ArtRgb(0x7a848e)), ArtInk(), 5);
  const ArtShape body = ArtShape::RoundRect({8, 8}, {202, 148}, 26);
  r.DropShadow(body.Mask(210, 170), {0, 5}, 6, Color{0, 0, 0, 0.35f});
  ArtPaintPart(r, body, RasterPaint::Linear({0, 8}, {0, 148}, ArtShade(plate, 0.25f), ArtShade(plate, -0.25f)), 5, 8,
               148, 0.35f, 0.3f);
  // With no arrow to leave room for, the ridges fill nearly the whole plate, in steps of 20.4.
  Ridges(r, 34, 176, 28, 130, 5, plate);
  return pic;
}

ArtPicture PaintBarFill() { return Bar(ArtRgb(0xffffff), ArtRgb(0xd2d7dc), true); }
ArtPicture PaintProgressFill() { return Bar(ArtRgb(0xffe45a), ArtRgb(0xf08a10), true); }

ArtPicture PaintBarTrack() {
  ArtPicture pic = Bar(ArtRgb(0x141824, 0.8f), ArtRgb(0x2a3040, 0.8f), false);
  // The track skips the gloss and gets a dark strip along its top instead, which makes it look
  // sunken.
  pic.raster.FillAtop(ArtShape::RoundRect({1, 1}, {63, 8}, 4), Color{0, 0, 0, 0.35f});
  return pic;
}

ArtPicture PaintFuelGaugeFrame() {
  // The wide first border keeps the round badge, whose right edge is at 69, out of the stretched
  // middle.
  ArtPicture pic = Blank(320, 72, {76, 30, 30, 30});
  Raster& r = pic.raster;
  const ArtShape frame = ArtShape::RoundRect({44, 12}, {316, 60}, 24);
  r.DropShadow(frame.Mask(320, 72), {0, 3}, 4, Color{0, 0, 0, 0.3f});
  r.FillOutlined(frame, RasterPaint::Linear({0, 12}, {0, 60}, ArtRgb(0x5a6478), ArtRgb(0x2e3442)), ArtInk(), 5);
  const ArtShape window = ArtShape::RoundRect({62, 21}, {306, 51}, 15);
  // Cuts a real opening through the filled frame, so whatever is drawn behind the sprite shows
  // through. The window's outline has to follow, since the erase would take away its inner half;
  // the badge comes later still because it overlaps the window's left end.
  r.Erase(window.Mask(320, 72));
  r.Stroke(window, 4, ArtInk());
  const ArtShape badge = ArtShape::Circle({36, 36}, 33);
  r.DropShadow(badge.Mask(320, 72), {0, 3}, 4, Color{0, 0, 0, 0.3f});
  ArtPaintPart(r, badge, RasterPaint::Linear({0, 3}, {0, 69}, ArtRgb(0xffb03a), ArtRgb(0xe0601e)), 5, 3, 69, 0.4f,
               0.2f);
  DrawFuelPump(r, {37, 37}, 40, 3);
  return pic;
}

ArtPicture PaintSpinner() {
  ArtPicture pic = Blank(128, 128);
  Raster& r = pic.raster;
  const Vector2 c{64, 64};
  constexpr float kHead = 90, kSweep = 300;
  // A ring fading from the head (top) backwards, clockwise.
  CoverageMask ring = ArtShape::Ring(c, 53, 39).Mask(128, 128);
  for (int y = ring.top(); y < ring.top() + ring.height(); ++y) {
    float* row = ring.Row(y);
    for (int x = ring.left(); x < ring.left() + ring.width(); ++x) {
      // Samples at the pixel's centre. y is negated because it grows downwards in the raster, so
      // angles count counter-clockwise with the top at 90.
      float a = std::atan2(-(static_cast<float>(y) + 0.5f - c.y), static_cast<float>(x) + 0.5f - c.x) * 180 / kPi;
      // Adding 720 keeps the value positive, as fmod would otherwise return negative results. The
      // left side, at 180, gives 810 and so 90 behind the head; the right side, at 0, gives 270.
      float behind = std::fmod(a - kHead + 720.0f, 360.0f);  // degrees counter-clockwise from the head
      // Coverage falls to zero over 300 degrees and the last 60 stay empty. Squaring t below
      // speeds up the fade: the left side keeps 0.49 and the right side 0.01.
      const float t = behind > kSweep ? 0.0f : 1.0f - behind / kSweep;
      row[x - ring.left()] *= t * t;
    }
  }
  r.Fill(ring, ArtRgb(0xffffff));
  // Rounds off the head, where the ring would otherwise end in a straight cut. 46 is the middle of
  // the radii 39 and 53, and 7 is half the ring's thickness.
  r.Fill(ArtShape::Circle({c.x, c.y - 46}, 7), ArtRgb(0xffffff));
  return pic;
}
