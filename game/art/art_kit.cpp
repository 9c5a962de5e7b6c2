/*
 * Paints shapes with an ink outline and a vertical shade, light at the top and dark at the bottom.
 * The shade and the glass glint are confined to a mask of the area inside the outline, so the ink
 * keeps its colour.
 */
#include "game/art/art_kit.h"

#include <algorithm>

using engine::Color;
using engine::Vector2;

void ArtShadeInside(Raster& r, const ArtShape& shape, float outline, float yTop, float yBottom, float light,
                    float dark) {
  // The outline straddles the shape's edge, so its inner half is cut from the mask.
  ArtShadeInside(r, shape.Mask(r.width(), r.height(), -outline / 2), yTop, yBottom, light, dark);
}

void ArtShadeInside(Raster& r, const CoverageMask& inside, float yTop, float yBottom, float light, float dark) {
  // White turns to black where both are fully transparent, so no grey seam shows: from 0 to 100,
  // light ends at 45 and dark starts at 46.
  const float mid = 0.45f;
  r.FillAtop(
      inside,
      RasterPaint::Linear(
          {0, yTop}, {0, yBottom},
          {{0, {1, 1, 1, light}}, {mid, {1, 1, 1, 0}}, {mid + 0.01f, {0, 0, 0, 0}}, {1, {0.05f, 0.02f, 0.08f, dark}}}));
}

void ArtPaintPart(Raster& r, const ArtShape& shape, const RasterPaint& paint, float outline, float yTop, float yBottom,
                  float light, float dark) {
  ArtShadeInside(r, r.FillOutlined(shape, paint, ArtInk(), outline), yTop, yBottom, light, dark);
}

void ArtPaintGlass(Raster& r, const ArtShape& shape, float outline, float yTop, float yBottom) {
  const CoverageMask inside = shape.Mask(r.width(), r.height(), -outline / 2);
  r.Fill(shape.Mask(r.width(), r.height(), outline / 2), ArtInk());
  r.Fill(inside, RasterPaint::Linear({0, yTop}, {0, yBottom}, ArtRgb(0xd8f2ff), ArtRgb(0x4a86b0)));
  // The glint: a slanted band across the pane.
  const float h = yBottom - yTop;
  float x0, y0, x1, y1;
  shape.Bounds(x0, y0, x1, y1);
  if (!(x1 > x0)) return;
  const float w = x1 - x0;
  const float s = x0 + w * 0.25f;
  // The ends overshoot by 2 pixels and are trimmed by the intersection.
  const ArtShape band = ArtShape::Polygon(
      {{s, yBottom + 2}, {s + h * 0.6f, yTop - 2}, {s + h * 0.6f + w * 0.18f, yTop - 2}, {s + w * 0.18f, yBottom + 2}});
  r.Fill(band.Mask(r.width(), r.height()).Intersect(inside), Color{1, 1, 1, 0.35f});
}
