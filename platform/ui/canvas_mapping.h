#pragma once
// How a canvas's reference resolution lands in the window: scaled uniformly
// by min(w / refW, h / refH) and centred, leaving bars on the longer side.
// Window pixels have their origin at the top-left, y down; canvas units at
// the bottom-left, y up.
#include <algorithm>

#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace engine {

struct CanvasMapping {
  Vector2 reference{1280, 720};
  float scale = 1;
  Vector2 offset{};  // window pixels of the canvas's top-left corner

  static CanvasMapping For(Vector2 reference, int screenWidth, int screenHeight) {
    CanvasMapping m;
    m.reference = reference;
    const float w = static_cast<float>(std::max(0, screenWidth));
    const float h = static_cast<float>(std::max(0, screenHeight));
    m.scale = (reference.x > 0 && reference.y > 0) ? std::min(w / reference.x, h / reference.y) : 0.0f;
    m.offset = {(w - reference.x * m.scale) * 0.5f, (h - reference.y * m.scale) * 0.5f};
    return m;
  }

  // False for a minimised window: nothing is drawn and nothing can be hit.
  bool valid() const { return scale > 0; }

  Vector2 CanvasToScreen(Vector2 p) const { return {offset.x + p.x * scale, offset.y + (reference.y - p.y) * scale}; }
  // Only meaningful when valid().
  Vector2 ScreenToCanvas(Vector2 s) const {
    if (!valid()) return {-1e30f, -1e30f};
    return {(s.x - offset.x) / scale, reference.y - (s.y - offset.y) / scale};
  }
  // Whether a window pixel falls on the canvas rather than on a bar.
  bool OnCanvas(Vector2 s) const { return valid() && Rect{0, 0, reference.x, reference.y}.Contains(ScreenToCanvas(s)); }
  // The canvas area in window pixels (x, y of its top-left corner, size), for
  // clipping what is drawn.
  Rect viewport() const { return {offset.x, offset.y, reference.x * scale, reference.y * scale}; }
};

}  // namespace engine
