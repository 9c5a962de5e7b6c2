#pragma once
// An axis-aligned rectangle: x, y of its minimum corner, and its size.
#include <algorithm>

#include "platform/core/math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }

  // Edges included. A rectangle turned inside out by a negative size still
  // covers the area between its edges.
  bool Contains(Vector2 p) const {
    const float x0 = std::min(x, x + width), x1 = std::max(x, x + width);
    const float y0 = std::min(y, y + height), y1 = std::max(y, y + height);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
  }
  // The point at a fraction of the rectangle (0,0 = min corner, 1,1 = max).
  constexpr Vector2 PointAt(Vector2 normalized) const { return {x + width * normalized.x, y + height * normalized.y}; }

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
