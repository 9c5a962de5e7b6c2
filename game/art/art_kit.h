#pragma once
// The house style shared by every painter: one ink colour for outlines, the
// way parts are shaded and glazed, and a tiny deterministic noise.
#include <cstdint>

#include "game/art/art_color.h"
#include "game/art/art_shape.h"
#include "game/art/raster.h"

// The outline colour of every picture: a warm near-black.
inline engine::Color ArtInk() { return ArtRgb(0x2a2330); }

// Fills `shape` with an outline, then lights its top and darkens its bottom
// (between pixel rows yTop and yBottom) inside the outline.
void ArtPaintPart(Raster& r, const ArtShape& shape, const RasterPaint& paint, float outline, float yTop, float yBottom,
                  float light = 0.35f, float dark = 0.3f);
// Top-lit shading laid over what is inside `shape` (less an outline band).
void ArtShadeInside(Raster& r, const ArtShape& shape, float outline, float yTop, float yBottom, float light,
                    float dark);
void ArtShadeInside(Raster& r, const CoverageMask& inside, float yTop, float yBottom, float light, float dark);
// A pane of glass: a sky-tinted gradient with a diagonal glint.
void ArtPaintGlass(Raster& r, const ArtShape& shape, float outline, float yTop, float yBottom);

// Repeatable noise: a value in [0, 1) for an integer key.
inline float ArtHash(uint32_t key) {
  key ^= key >> 16;
  key *= 0x7feb352du;
  key ^= key >> 15;
  key *= 0x846ca68bu;
  key ^= key >> 16;
  return static_cast<float>(key >> 8) / 16777216.0f;
}
