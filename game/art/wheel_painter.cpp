// Wheels: a tyre with tread blocks around it and a rim whose holes, spokes and
// bolts make the turning plain to see. Lighting is kept round (concentric) so
// it does not spin with the sprite.
#include <cmath>
#include <string_view>

#include "game/art/art_kit.h"
#include "game/art/art_painters.h"

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;

struct WheelLook {
  int blocks;
  float tread;  // depth as a fraction of the radius
  float rim;    // rim radius as a fraction
  Color rimLight, rimDark;
  int holes;
  int bolts;
  bool accentRing;
};

WheelLook LookOf(std::string_view style) {
  if (style == "van") return {18, 0.1f, 0.6f, ArtRgb(0xffffff), ArtRgb(0xc8ced6), 8, 0, false};
  if (style == "jeep") return {13, 0.15f, 0.54f, ArtRgb(0x8a929c), ArtRgb(0x4a5058), 6, 10, true};
  if (style == "hauler") return {18, 0.1f, 0.62f, ArtRgb(0xf6f8fa), ArtRgb(0x9aa4ae), 0, 10, true};
  return {16, 0.12f, 0.58f, ArtRgb(0xeef2f6), ArtRgb(0x9ea8b2), 5, 5, false};
}

Vector2 Polar(Vector2 c, float r, float a) { return {c.x + std::cos(a) * r, c.y - std::sin(a) * r}; }

}  // namespace

void DrawWheel(Raster& r, Vector2 c, float R, std::string_view style, Color accent, float ow) {
  const WheelLook look = LookOf(style);
  const int W = r.width(), H = r.height();
  const float outer = R - ow / 2 - 0.5f;
  const float base = outer * (1 - look.tread);
  const ArtShape carcass = ArtShape::Circle(c, base);
  // Tread blocks: trapezoids sunk into the carcass so they merge with it.
  std::vector<ArtShape> blocks;
  const float pitch = 2 * kPi / static_cast<float>(look.blocks);
  for (int i = 0; i < look.blocks; ++i) {
    const float a = pitch * static_cast<float>(i);
    const float hw = pitch * 0.3f, hwIn = pitch * 0.36f, sunk = base - ow - 2;
    blocks.push_back(ArtShape::RoundedPolygon(
        {Polar(c, sunk, a - hwIn), Polar(c, outer, a - hw), Polar(c, outer, a + hw), Polar(c, sunk, a + hwIn)},
        std::max(1.0f, outer * 0.04f)));
  }
  CoverageMask back = carcass.Mask(W, H, ow / 2), front = carcass.Mask(W, H, -ow / 2);
  for (const ArtShape& b : blocks) {
    back = back.Union(b.Mask(W, H, ow / 2));
    front = front.Union(b.Mask(W, H, -ow / 2));
  }
  const Color rubber = ArtRgb(0x3a3b42);
  r.Fill(back, ArtInk());
  r.Fill(front,
         RasterPaint::Radial(c, outer, {{0, rubber}, {0.8f, ArtShade(rubber, 0.08f)}, {1, ArtShade(rubber, -0.2f)}}));
  // Sidewall: a darker band with a thin raised ring.
  const float rim = outer * look.rim;
  r.Fill(ArtShape::Circle(c, base * 0.94f).Mask(W, H), ArtRgb(0x2c2d33));
  r.Fill(ArtShape::Ring(c, base * 0.86f, base * 0.83f).Mask(W, H), ArtRgb(0x45464e));
  // The valve, the one mark that is not repeated around the wheel.
  r.Fill(ArtShape::Capsule(Polar(c, rim * 1.05f, 0.6f), Polar(c, rim * 1.2f, 0.6f), std::max(1.0f, outer * 0.035f)),
         ArtRgb(0x8a929a));
  // The rim.
  r.FillOutlined(ArtShape::Circle(c, rim),
                 RasterPaint::Radial(
                     c, rim, {{0, look.rimLight}, {0.7f, look.rimDark}, {0.85f, look.rimLight}, {1, look.rimDark}}),
                 ArtInk(), ow);
  if (look.accentRing) {
    r.Fill(ArtShape::Ring(c, rim * 0.98f - ow / 2, rim * 0.82f).Mask(W, H), ArtAlpha(accent, 1));
    r.Fill(ArtShape::Ring(c, rim * 0.84f, rim * 0.82f - ow * 0.4f).Mask(W, H), ArtInk());
  }
  const Color hole = ArtRgb(0x1c1c22);
  for (int i = 0; i < look.holes; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(look.holes) + kPi / 2;
    if (style == "van") {
      // Slots: short radial capsules.
      r.Fill(ArtShape::Capsule(Polar(c, rim * 0.5f, a), Polar(c, rim * 0.72f, a), rim * 0.07f), hole);
    } else {
      r.Fill(ArtShape::Circle(Polar(c, rim * 0.58f, a), rim * (look.holes > 5 ? 0.13f : 0.17f)), hole);
    }
  }
  // Hub and bolts.
  const float hub = rim * (look.bolts > 5 ? 0.42f : 0.32f);
  r.FillOutlined(ArtShape::Circle(c, hub), RasterPaint::Radial(c, hub, look.rimLight, look.rimDark), ArtInk(),
                 ow * 0.7f);
  // Without holes the bolts ring the rim (a truck's wheel); with them they
  // sit on the hub.
  const float boltRing = look.holes == 0 ? rim * 0.7f : hub * 0.62f;
  for (int i = 0; i < look.bolts; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(look.bolts);
    const float br = look.holes == 0 ? rim * 0.05f : hub * 0.14f;
    r.FillOutlined(ArtShape::Circle(Polar(c, boltRing, a), std::max(1.0f, br)), ArtRgb(0xdfe4ea), ArtInk(),
                   std::max(0.8f, ow * 0.4f));
  }
  r.Fill(ArtShape::Circle(c, hub * 0.35f).Mask(W, H), ArtRgb(0x5a626c));
}
