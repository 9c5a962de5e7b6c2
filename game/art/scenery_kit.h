#pragma once
// Pieces shared by the hills strips and the stage cards: seamless ridge
// lines, and the trees, cacti and pines that stand on them.
#include "game/art/art_kit.h"
#include "game/art/game_art.h"

// A ridge line repeating every `period` pixels: a sum of sines of whole
// frequencies, flattened into mesas or sharpened into peaks by style.
struct Ridge {
  enum class Shape { Rolling, Mesa, Peaks, Dunes };
  Shape shape = Shape::Rolling;
  float baseY = 0;      // pixel row of the ridge's mean height
  float amplitude = 0;  // pixels
  float period = 1;     // pixels
  unsigned seed = 1;

  float HeightAt(float x) const;  // pixels above baseY
  // The ground under the ridge from x0 to x1 down to `bottom`.
  ArtShape Silhouette(float x0, float x1, float bottom) const;
};

// The far range's outline for a stage's look: mesas in the desert, peaks in
// the snow, rolling hills elsewhere.
inline Ridge::Shape FarRidgeShape(SurfaceStyle style) {
  return style == SurfaceStyle::Sand   ? Ridge::Shape::Mesa
         : style == SurfaceStyle::Snow ? Ridge::Shape::Peaks
                                       : Ridge::Shape::Rolling;
}

// The ground colour, lighter at the top, darker below.
void PaintRidge(Raster& r, const Ridge& ridge, float bottom, engine::Color top, engine::Color base);
// Something standing at (x, groundY), `size` pixels tall.
void DrawRoundTree(Raster& r, float x, float groundY, float size, engine::Color leaves);
void DrawCactus(Raster& r, float x, float groundY, float size, engine::Color color);
void DrawPine(Raster& r, float x, float groundY, float size, engine::Color color, bool snowy);
