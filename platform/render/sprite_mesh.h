#pragma once
// Sprite geometry shared by the world drawables and the UI: a sprite drawn into
// a local rectangle, whole or as a 9-slice.
#include "platform/core/math.h"
#include "platform/render/draw_mesh.h"
#include "platform/render/render_math.h"

namespace engine {

class Sprite;

struct SpriteQuad {
  Vector2 min;  // local corners of the drawn rectangle, y up
  Vector2 max;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  // Keep the border parts at their own size and stretch the rest. The borders
  // are scaled down evenly when the rectangle is smaller than they are.
  bool sliced = false;
  // Local units per border pixel; 0 means 1 / the sprite's pixelsPerUnit (world
  // drawables). The UI passes its own canvas scale.
  float unitsPerPixel = 0;
};

// Appends the quad(s) of `sprite` mapped by `xf` and sets the mesh texture.
// Does nothing for a sprite without texture or pixels. With `view`, a whole
// upright sprite that reaches past the view is cut down to the texels inside
// it (the texels drawn land where they did), and one magnified so far that only
// a few texels show (a sky stretched over the level) becomes an untextured
// quad per texel in its colour, clipped to the view. Either way the software renderer copies about
// what shows instead of the whole picture.
void AppendSprite(DrawMesh& out, const Sprite& sprite, const SpriteQuad& quad, const Affine2D& xf,
                  const WorldRect* view = nullptr);

}  // namespace engine
