// The raster toolkit under the game's pictures: coverage that adds up to the
// true area, fill rules, growing and outlining shapes, blending, gradients,
// blur, the block font, and the RGBA8 export.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/art/art_shape.h"
#include "game/art/bitmap_font.h"
#include "game/art/coverage_mask.h"
#include "game/art/raster.h"
#include "platform/render/texture2d.h"

namespace {

// Checks the drawing toolkit by comparing what it paints with areas and colours worked out by
// hand. Shapes are rasterised by Mask into a CoverageMask, whose Area adds up the pixel coverage
// and whose At reads one pixel. The Raster tests pass such masks to Fill, FillAtop and Erase, then
// read the result back as floats or as bytes. Each test builds its own objects, so the tests can
// run in any order.
constexpr double kPi = 3.14159265358979;
using engine::Color;
using engine::Vector2;

struct CircleCase {
  Vector2 centre;
  float radius;
};

// googletest finds this by argument-dependent lookup, so it must stay in the same namespace as
// CircleCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const CircleCase& c, std::ostream* os) {
  *os << "radius " << c.radius << " at " << c.centre.x << "," << c.centre.y;
}

class CircleArea : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleArea, MatchesPiRSquaredWithSoftEdge) {
  const auto [centre, radius] = GetParam();
  const CoverageMask m = ArtShape::Circle(centre, radius).Mask(128, 128);
  // The tolerance scales with the circle: radius 4.3 has an area of about 58.1 and may miss by
  // 0.58, radius 50 may miss by about 78.5.
  EXPECT_NEAR(m.Area(), kPi * radius * radius, 0.01 * kPi * radius * radius);
  EXPECT_FLOAT_EQ(m.At(static_cast<int>(centre.x), static_cast<int>(centre.y)), 1.0f);
  // Somewhere along the edge a pixel is only partly covered.
  int partial = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) partial += (m.At(x, y) > 0.05f && m.At(x, y) < 0.95f) ? 1 : 0;
  // The edge passes through several times radius pixels, so asking for more than radius soft ones
  // is lenient, yet a hard-edged rasteriser would score 0.
  EXPECT_GT(partial, static_cast<int>(radius));
  EXPECT_EQ(m.At(static_cast<int>(centre.x + radius + 2), static_cast<int>(centre.y)), 0.0f);
}

// Whole and fractional centres put the edge at different places within a pixel. The largest circle
// spans 14 to 114, so the 128 canvas clips none of its area.
INSTANTIATE_TEST_SUITE_P(Radii, CircleArea,
                         ::testing::Values(CircleCase{{64, 64}, 4.3f}, CircleCase{{64.5f, 63.2f}, 10},
                                           CircleCase{{60.25f, 61.7f}, 25.5f}, CircleCase{{64, 64}, 50}));

TEST(ArtShapeArea, PolygonsAndRoundRectsCoverTheirExactArea) {
  // The fractional corners leave partial coverage on all four sides: the left column counts 0.7
  // per pixel and the right one 0.3, yet the sum must still be 30 * 20.
  EXPECT_NEAR(ArtShape::Polygon({{10.3f, 10.6f}, {40.3f, 10.6f}, {40.3f, 30.6f}, {10.3f, 30.6f}}).Mask(64, 64).Area(),
              600.0, 0.5);
  // The shoelace formula gives (50 * 45.5 - 15 * 7) / 2 = 1085.
  EXPECT_NEAR(ArtShape::Polygon({{5, 5}, {55, 12}, {20, 50.5f}}).Mask(64, 64).Area(),
              0.5 * std::abs((55 - 5) * (50.5 - 5) - (20 - 5) * (12 - 5)), 1.0);
  const float r = 8;
  // Each rounded corner loses an r by r square and gets back a quarter disc, so the four together
  // lose (4 - pi) * 64, about 54.9 of 1500.
  EXPECT_NEAR(ArtShape::RoundRect({4, 4}, {54, 34}, r).Mask(64, 64).Area(), 50 * 30 - (4 - kPi) * r * r, 1.5);
}

TEST(ArtShapeArea, ClippedToTheCanvas) {
  const CoverageMask m = ArtShape::Circle({0, 0}, 20).Mask(64, 64);
  EXPECT_EQ(m.left(), 0);
  EXPECT_EQ(m.top(), 0);
  // With its centre on the canvas corner, a quarter of the disc remains: 400 * pi / 4, about 314.
  EXPECT_NEAR(m.Area(), kPi * 400 / 4, 4);
  EXPECT_TRUE(ArtShape::Circle({-100, -100}, 20).Mask(64, 64).empty());
  EXPECT_TRUE(ArtShape::Polygon({{1e9f, 0}, {2e9f, 1}, {1.5e9f, 3}}).Mask(64, 64).empty());
}

// A pentagram crosses itself: its pentagon core winds twice, so the rules differ there.
TEST(ArtShapeFillRule, EvenOddLeavesTheStarsCoreEmptyNonZeroFillsIt) {
  std::vector<Vector2> star;
  for (int i = 0; i < 5; ++i) {
    // Steps of 144 degrees skip a corner each time, which makes the outline cross itself. Sine is
    // subtracted because rows count downwards, so the first tip lands at (32, 4).
    const double a = kPi / 2 + i * 4 * kPi / 5;
    star.push_back({static_cast<float>(32 + 28 * std::cos(a)), static_cast<float>(32 - 28 * std::sin(a))});
  }
  const CoverageMask evenOdd = ArtShape::Polygon(star, ArtShape::FillRule::EvenOdd).Mask(64, 64);
  const CoverageMask nonZero = ArtShape::Polygon(star, ArtShape::FillRule::NonZero).Mask(64, 64);
  EXPECT_FLOAT_EQ(evenOdd.At(32, 33), 0.0f);
  EXPECT_FLOAT_EQ(nonZero.At(32, 33), 1.0f);
  EXPECT_FLOAT_EQ(evenOdd.At(32, 8), 1.0f);  // a tip is inside once under both
  // The core is a pentagon of about 272 pixels, so a margin of 100 is well clear of edge noise.
  EXPECT_GT(nonZero.Area(), evenOdd.Area() + 100);
}

TEST(ArtShapeFillRule, AnInnerContourCutsAHoleUnderEvenOdd) {
  // Both contours run in the same direction, so the winding number inside the inner one is 2. The
  // hole therefore depends on Contours using even-odd when no rule is passed.
  const ArtShape frame =
      ArtShape::Contours({{{4, 4}, {60, 4}, {60, 60}, {4, 60}}, {{20, 20}, {44, 20}, {44, 44}, {20, 44}}});
  const CoverageMask m = frame.Mask(64, 64);
  EXPECT_FLOAT_EQ(m.At(32, 32), 0.0f);
  EXPECT_FLOAT_EQ(m.At(10, 10), 1.0f);
  EXPECT_NEAR(m.Area(), 56.0 * 56 - 24 * 24, 0.5);
}

TEST(ArtShapeGrow, GrowingMovesTheEdgeByTheDistance) {
  const float r = 12, g = 3;
  EXPECT_NEAR(ArtShape::Circle({32, 32}, r).Mask(64, 64, g).Area(), kPi * (r + g) * (r + g), 0.01 * kPi * 225);
  EXPECT_NEAR(ArtShape::Circle({32, 32}, r).Mask(64, 64, -g).Area(), kPi * (r - g) * (r - g), 0.02 * kPi * 81);
  // A square grown by g: the Minkowski sum with a disc.
  const ArtShape square = ArtShape::Polygon({{20, 20}, {44, 20}, {44, 44}, {20, 44}});
  // Growing rounds the corners: 30 * 30 less (4 - pi) * 9 is about 892.3. Shrinking keeps them
  // sharp, hence the plain 18 * 18 below.
  EXPECT_NEAR(square.Mask(64, 64, g).Area(), 30.0 * 30 - (4 - kPi) * g * g, 3.0);
  EXPECT_NEAR(square.Mask(64, 64, -g).Area(), 18.0 * 18, 3.0);
}

TEST(ArtShapeOutline, BandAreaIsPerimeterTimesWidth) {
  const float w = 3;
  // The band straddles the outline by w/2 on each side, so the ring between radii 21.5 and 18.5
  // has exactly 2 * pi * 20 * w, about 377.
  EXPECT_NEAR(ArtShape::Circle({32, 32}, 20).OutlineMask(64, 64, w).Area(), 2 * kPi * 20 * w, 0.02 * 2 * kPi * 20 * w);
  // A polygon's band has round outer corners of radius w/2.
  const ArtShape square = ArtShape::Polygon({{12, 12}, {52, 12}, {52, 52}, {12, 52}});
  EXPECT_NEAR(square.OutlineMask(64, 64, w).Area(), 4 * 40 * w - (4 - kPi) * w * w / 4, 1.5);
  EXPECT_TRUE(square.OutlineMask(64, 64, 0).empty());
}

TEST(ArtShapeRoundedPolygon, RoundsCornersInsideTheOriginal) {
  const std::vector<Vector2> square{{10, 10}, {54, 10}, {54, 54}, {10, 54}};
  const CoverageMask sharp = ArtShape::Polygon(square).Mask(64, 64);
  const CoverageMask round = ArtShape::RoundedPolygon(square, 10).Mask(64, 64);
  EXPECT_NEAR(round.Area(), 44.0 * 44 - (4 - kPi) * 100, 4.0);
  // The corner arc is centred on (20, 20) with radius 10. The nearest point of this pixel, (12,
  // 12), is about 11.3 away, so the pixel is wholly outside.
  EXPECT_FLOAT_EQ(round.At(11, 11), 0.0f);
  EXPECT_FLOAT_EQ(sharp.At(11, 11), 1.0f);
  EXPECT_FLOAT_EQ(round.At(32, 10), 1.0f);
}

TEST(ArtShapeArc, SquareBandCoversItsSectorOfTheRing) {
  const CoverageMask m = ArtShape::Arc({64, 64}, 40, 10, 0, 90, false).Mask(128, 128);
  // Width 10 around radius 40 gives a ring from 35 to 45, and a quarter of it is about 628. Round
  // end caps would add about 78.5, far beyond the tolerance.
  EXPECT_NEAR(m.Area(), kPi * (45.0 * 45 - 35.0 * 35) / 4, 6.0);
  EXPECT_GT(m.At(64 + 28, 64 - 28), 0.9f);  // up and right: screen angle 45
  EXPECT_EQ(m.At(64 - 28, 64 + 28), 0.0f);
}

TEST(CoverageMaskOps, CombineAndBlurKeepTheirMeaning) {
  const CoverageMask a = ArtShape::Circle({24, 32}, 14).Mask(64, 64);
  const CoverageMask b = ArtShape::Circle({40, 32}, 14).Mask(64, 64);
  const double u = a.Union(b).Area(), i = a.Intersect(b).Area(), s = a.Subtract(b).Area();
  EXPECT_NEAR(u + i, a.Area() + b.Area(), 2.0);
  EXPECT_NEAR(s + i, a.Area(), 1.0);
  const CoverageMask blurred = a.Blurred(6, 64, 64);
  // Blurring spreads coverage without losing it, provided the canvas leaves room: this disc starts
  // at x = 10, clear of the left edge by more than the blur of 6.
  EXPECT_NEAR(blurred.Area(), a.Area(), 0.01 * a.Area());
  EXPECT_LT(blurred.At(24 + 12, 32), 0.99f);
  EXPECT_FLOAT_EQ(blurred.At(24, 32), 1.0f);
  EXPECT_GT(blurred.At(24 + 16, 32), 0.0f);
  EXPECT_EQ(a.Shifted(5, -3).At(29, 29), a.At(24, 32));
}

TEST(RasterBlend, SourceOverAtopAndErase) {
  Raster r(8, 8);
  const CoverageMask all = ArtShape::Polygon({{0, 0}, {8, 0}, {8, 8}, {0, 8}}).Mask(8, 8);
  r.Fill(all, Color{1, 0, 0, 1});
  r.Fill(all, Color{0, 0, 1, 0.5f});
  Color c = r.Pixel(3, 3);
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.b, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 1.0f, 1e-5f);

  Raster half(8, 8);
  const CoverageMask left = ArtShape::Polygon({{0, 0}, {4, 0}, {4, 8}, {0, 8}}).Mask(8, 8);
  half.Fill(left, Color{1, 1, 1, 0.5f});
  // An opaque source replaces the colour where something is already painted, so white turns green
  // while the alpha stays 0.5.
  half.FillAtop(all, Color{0, 1, 0, 1});
  EXPECT_NEAR(half.Pixel(1, 1).a, 0.5f, 1e-5f);  // atop keeps the alpha
  EXPECT_NEAR(half.Pixel(1, 1).r, 0.0f, 1e-5f);
  EXPECT_NEAR(half.Pixel(1, 1).g, 1.0f, 1e-5f);
  EXPECT_EQ(half.Pixel(6, 1).a, 0.0f);  // and paints nothing where nothing was

  // Erasing scales the remaining alpha: 0.5 * (1 - 0.5) = 0.25.
  half.Erase(left, 0.5f);
  EXPECT_NEAR(half.Pixel(1, 1).a, 0.25f, 1e-5f);
  EXPECT_EQ(r.Pixel(-1, 0), Color::Clear());
}

TEST(RasterPaintTest, GradientsRunBetweenTheirStops) {
  const RasterPaint lin = RasterPaint::Linear({0, 0}, {10, 0}, Color{0, 0, 0, 1}, Color{1, 1, 1, 1});
  // Only the distance along the axis counts, so y = 3 changes nothing and t is 5 / 10. Points
  // beyond the ends take the end colours.
  EXPECT_NEAR(lin.At({5, 3}).r, 0.5f, 1e-5f);
  EXPECT_EQ(lin.At({-4, 0}).r, 0.0f);
  EXPECT_EQ(lin.At({40, 0}).r, 1.0f);
  const RasterPaint rad =
      RasterPaint::Radial({0, 0}, 10, {{0, Color{1, 0, 0, 1}}, {0.5f, Color{0, 1, 0, 1}}, {1, Color{0, 0, 1, 1}}});
  EXPECT_NEAR(rad.At({0, 5}).g, 1.0f, 1e-5f);
  // Distance 7.5 of 10 gives t = 0.75, halfway between the green stop at 0.5 and the blue one at
  // 1.
  EXPECT_NEAR(rad.At({7.5f, 0}).b, 0.5f, 1e-5f);
}

TEST(RasterExport, StraightAlphaBytesWithBledEdges) {
  Raster r(16, 16);
  r.Fill(ArtShape::Circle({8, 8}, 4.3f), Color{0.2f, 0.6f, 1.0f, 1});
  const std::vector<uint8_t> px = r.ToRgba8();
  ASSERT_EQ(px.size(), 16u * 16 * 4);
  auto at = [&](int x, int y, int c) {
    return px[(static_cast<size_t>(y) * 16 + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)];
  };
  EXPECT_EQ(at(8, 8, 3), 255);
  EXPECT_EQ(at(8, 8, 1), 153);
  // A partly covered edge pixel keeps the full colour (straight alpha).
  const int edgeX = 12;
  EXPECT_GT(at(edgeX, 8, 3), 0);
  EXPECT_LT(at(edgeX, 8, 3), 255);
  EXPECT_NEAR(at(edgeX, 8, 2), 255, 1);
  // The clear pixel just outside carries the colour, not black; far away stays black.
  EXPECT_EQ(at(edgeX + 1, 8, 3), 0);
  // Texture filtering mixes neighbouring texels, so a black colour under zero alpha would show as
  // a dark fringe around the shape.
  EXPECT_NEAR(at(edgeX + 1, 8, 2), 255, 2);
  EXPECT_EQ(at(0, 0, 2), 0);
  const auto tex = r.ToTexture();
  EXPECT_EQ(tex->width(), 16);
  EXPECT_EQ(tex->GetPixel32(8, 8).a, 255);
}

TEST(RasterLimits, SidesAreClamped) {
  Raster r(-5, 100000);
  EXPECT_EQ(r.width(), 0);
  EXPECT_EQ(r.height(), Raster::kMaxSide);
  r.Fill(ArtShape::Circle({0, 0}, 10), Color::White());  // nothing to draw on, nothing breaks
}

TEST(BitmapFontTest, GlyphsCoverTheirCellsAndUnknownCharactersAreBlank) {
  const float cell = 4;
  // A character takes five cells plus a gap of one, and the last gap is dropped: (18 - 1) * 4 =
  // 68.
  EXPECT_FLOAT_EQ(BitmapFont::TextWidth("100", cell), (3 * 6 - 1) * cell);
  // "1" lights 5 + 7 + 2 - ... cells: count the bits and compare with the area.
  int bits = 0;
  // The low five bits of each row are its cells. Glyph returns null for an unknown character, so
  // the dereference relies on '1' being in the font.
  for (uint8_t row : *BitmapFont::Glyph('1'))
    for (int b = 0; b < 5; ++b) bits += (row >> b) & 1;
  EXPECT_NEAR(BitmapFont::TextMask("1", {2, 2}, cell, 64, 64).Area(), bits * cell * cell, 0.5);
  // A fractional origin shares the coverage between neighbouring pixels but must not change the
  // total.
  EXPECT_NEAR(BitmapFont::TextMask("1", {2.5f, 2.25f}, cell, 64, 64).Area(), bits * cell * cell, 0.5);
  EXPECT_EQ(BitmapFont::Glyph('a'), BitmapFont::Glyph('A'));
  EXPECT_EQ(BitmapFont::Glyph('~'), nullptr);
  EXPECT_EQ(BitmapFont::TextMask("~", {2, 2}, cell, 64, 64).Area(), 0.0);
  EXPECT_GT(BitmapFont::TextMask("8", {2, 2}, cell, 64, 64).Area(),
            BitmapFont::TextMask("7", {2, 2}, cell, 64, 64).Area());
  EXPECT_GT(BitmapFont::TextMask("1", {2, 2}, cell, 64, 64, 1).Area(), bits * cell * cell + 10);
  // Centred text sits around its centre.
  const CoverageMask c = BitmapFont::CenteredTextMask("0", {32, 32}, cell, 64, 64);
  EXPECT_NEAR(c.left() + c.width() / 2.0, 32, 1.5);
  EXPECT_NEAR(c.top() + c.height() / 2.0, 32, 1.5);
}

}  // namespace
