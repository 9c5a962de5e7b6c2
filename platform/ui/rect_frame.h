#pragma once
// Where a laid-out widget is: its rectangle in its own space (relative to its
// pivot) and the map from that space to canvas units.
//
// Canvas units: the canvas's reference resolution (1280x720), origin at the
// bottom-left corner, y growing upwards. A positive rotation turns a widget
// counter-clockwise as seen on screen.
#include <array>

#include "platform/ui/affine2.h"
#include "platform/ui/rect.h"

namespace engine {

struct RectFrame {
  Rect rect;
  Affine2 toCanvas;

  // The whole canvas of the given size, which is what a child of the canvas
  // object (or of an object without a RectTransform) is laid out against.
  static RectFrame Full(Vector2 canvasSize) { return {Rect{0, 0, canvasSize.x, canvasSize.y}, Affine2{}}; }

  // Bottom-left, top-left, top-right, bottom-right, in canvas units.
  std::array<Vector2, 4> Corners() const {
    return {toCanvas.Apply({rect.xMin(), rect.yMin()}), toCanvas.Apply({rect.xMin(), rect.yMax()}),
            toCanvas.Apply({rect.xMax(), rect.yMax()}), toCanvas.Apply({rect.xMax(), rect.yMin()})};
  }

  // The smallest axis-aligned rectangle holding the four corners.
  Rect Bounds() const {
    const auto c = Corners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // Whether a canvas point lies on the widget, rotation and scale included.
  bool Contains(Vector2 canvasPoint) const {
    const auto inverse = toCanvas.Inverse();
    return inverse && rect.Contains(inverse->Apply(canvasPoint));
  }

  // A canvas point in the widget's own space; empty when it is scaled flat.
  std::optional<Vector2> ToLocal(Vector2 canvasPoint) const {
    const auto inverse = toCanvas.Inverse();
    if (!inverse) return std::nullopt;
    return inverse->Apply(canvasPoint);
  }
};

}  // namespace engine
