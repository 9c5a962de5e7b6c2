// The speed and revolutions dials and their shared needle.
#include <cmath>
#include <string>

#include "game/art/art_kit.h"
#include "game/art/art_painters.h"
#include "game/art/bitmap_font.h"

using engine::Color;
using engine::Vector2;

namespace {

// Paints a round dial face and the needle that turns over it, as two separate pictures. The face
// is built in layers from the rim inwards, then the red zone, ticks, numbers and labels, with the
// glare last so that it lies over them all. Ticks, numbers and red zone all take their angles from
// one mapping of scale fraction to degrees. The needle is painted pointing up, at 90 degrees, so
// turning it by +120 brings it to the scale's zero at 210.
constexpr float kPi = 3.14159265358979f;
constexpr int kFace = 256;
constexpr int kNeedleW = 32, kNeedleH = 128, kHubY = 112;

// The dial's angle on screen (counter-clockwise from +x) for a fraction of
// its scale: zero at lower left (210), full at lower right (-30).
float DialAngle(float fraction) { return 210.0f - 240.0f * fraction; }

// Rows count downwards, so the sine is subtracted to keep angles counter-clockwise: radius 98 at
// 210 degrees from (128, 128) gives about (43, 177), lower left.
Vector2 Polar(Vector2 c, float r, float deg) {
  const float a = deg * kPi / 180;
  return {c.x + std::cos(a) * r, c.y - std::sin(a) * r};
}

}  // namespace

ArtPicture PaintGaugeFace(GaugeKind kind) {
  ArtPicture pic{Raster(kFace, kFace), {0.5f, 0.5f}, kUiArtPixelsPerUnit, {}};
  Raster& r = pic.raster;
  const Vector2 c{128, 128};
  const bool rpm = kind == GaugeKind::Rpm;
  const int majors = rpm ? 8 : 6, minorsPer = 2;
  // As a fraction of the scale: red starts at 6 of 8 for revolutions and at 100 of 120 for speed.
  const float redFrom = rpm ? 0.75f : 5.0f / 6;
  r.DropShadow(ArtShape::Circle(c, 124).Mask(kFace, kFace), {0, 4}, 6, Color{0, 0, 0, 0.35f});
  r.FillOutlined(ArtShape::Circle(c, 124),
                 RasterPaint::Linear({40, 20}, {216, 236},
                                     {{0, ArtRgb(0xf6f8fa)}, {0.5f, ArtRgb(0x9aa4ae)}, {1, ArtRgb(0x5e6872)}}),
                 ArtInk(), 5);
  r.Fill(ArtShape::Circle(c, 110), ArtInk());
  r.Fill(ArtShape::Circle(c, 106), RasterPaint::Radial({128, 110}, 120, ArtRgb(0x354058), ArtRgb(0x121622)));
  // Angles fall as the scale rises, so the arc goes from the full end to the red start: -30 to 30
  // degrees for revolutions.
  r.Fill(ArtShape::Arc(c, 90, 12, DialAngle(1), DialAngle(redFrom), false).Mask(kFace, kFace), ArtRgb(0xe8362a, 0.9f));
  const int steps = majors * minorsPer;
  for (int i = 0; i <= steps; ++i) {
    const bool major = i % minorsPer == 0;
    const float a = DialAngle(static_cast<float>(i) / static_cast<float>(steps));
    r.Fill(ArtShape::Capsule(Polar(c, 98, a), Polar(c, major ? 80 : 88, a), major ? 3.0f : 1.6f),
           major ? ArtRgb(0xffffff) : ArtRgb(0xc8d0dc, 0.85f));
    if (!major) continue;
    const int value = (i / minorsPer) * (rpm ? 1 : 20);
    const std::string text = std::to_string(value);
    // Three-digit numbers sit nearer the hub, as their extra width would otherwise run towards the
    // ticks.
    const float radius = rpm ? 61.0f : (text.size() > 2 ? 56.0f : 60.0f);
    r.Fill(BitmapFont::CenteredTextMask(text, Polar(c, radius, a), rpm ? 2.7f : 2.4f, kFace, kFace, 0.3f),
           ArtRgb(0xffffff));
  }
  const char* label = rpm ? "RPM" : "KM/H";
  r.Fill(BitmapFont::CenteredTextMask(label, {128, 184}, 2.4f, kFace, kFace, 0.2f), ArtRgb(0xffb43a));
  if (rpm) r.Fill(BitmapFont::CenteredTextMask("X1000", {128, 202}, 1.8f, kFace, kFace, 0.1f), ArtRgb(0x9aa6b8));
  // Glass glare over the top half.
  r.Fill(
      ArtShape::Ellipse({118, 84}, {78, 46}).Mask(kFace, kFace).Intersect(ArtShape::Circle(c, 106).Mask(kFace, kFace)),
      RasterPaint::Linear({0, 38}, {0, 130}, Color{1, 1, 1, 0.14f}, Color{1, 1, 1, 0}));
  return pic;
}

ArtPicture PaintGaugeNeedle() {
  // The hub row counts from the top but the pivot from the bottom: (128 - 112) / 128 = 0.125.
  ArtPicture pic{
      Raster(kNeedleW, kNeedleH), {0.5f, static_cast<float>(kNeedleH - kHubY) / kNeedleH}, kUiArtPixelsPerUnit, {}};
  Raster& r = pic.raster;
  const float cx = kNeedleW / 2.0f, hub = static_cast<float>(kHubY);
  const ArtShape needle =
      ArtShape::Polygon({{cx - 5, hub + 10}, {cx - 1.5f, 10}, {cx, 5}, {cx + 1.5f, 10}, {cx + 5, hub + 10}});
  r.DropShadow(needle.Mask(kNeedleW, kNeedleH), {1, 2}, 3, Color{0, 0, 0, 0.4f});
  r.FillOutlined(needle, RasterPaint::Linear({cx - 5, 0}, {cx + 5, 0}, ArtRgb(0xff6a50), ArtRgb(0xc81e14)), ArtInk(),
                 2);
  r.Fill(ArtShape::Capsule({cx, 16}, {cx, hub - 14}, 0.8f), Color{1, 1, 1, 0.7f});
  // Painted after the blade to cover its blunt end, whose corners lie about 11 pixels from the
  // hub, inside this radius of 13.
  r.FillOutlined(ArtShape::Circle({cx, hub}, 13),
                 RasterPaint::Radial({cx - 4, hub - 4}, 16, ArtRgb(0x8a949e), ArtRgb(0x22262e)), ArtInk(), 3);
  r.Fill(ArtShape::Circle({cx, hub}, 4), ArtRgb(0xd8dde2));
  return pic;
}
