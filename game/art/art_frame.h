#pragma once
// Maps metres (y up, origin at an object's pivot) onto canvas pixels (y down),
// so world pictures are drawn to the same numbers as their physics shapes.
#include <initializer_list>
#include <vector>

#include "game/art/art_shape.h"
#include "platform/core/math.h"

struct ArtFrame {
  float ppu = 100;         // pixels per metre
  engine::Vector2 origin;  // the pixel where (0, 0) metres lies

  engine::Vector2 P(float x, float y) const { return {origin.x + x * ppu, origin.y - y * ppu}; }
  engine::Vector2 P(engine::Vector2 m) const { return P(m.x, m.y); }
  float L(float metres) const { return metres * ppu; }
  std::vector<engine::Vector2> Points(std::initializer_list<engine::Vector2> metres) const {
    std::vector<engine::Vector2> out;
    out.reserve(metres.size());
    for (engine::Vector2 m : metres) out.push_back(P(m));
    return out;
  }
  // A box given by two corners in metres, corner radii in metres.
  ArtShape Box(engine::Vector2 a, engine::Vector2 b, float radius = 0) const {
    return ArtShape::RoundRect(P(a.x, b.y), P(b.x, a.y), L(radius));
  }
  ArtShape Box(engine::Vector2 a, engine::Vector2 b, ArtShape::Corners radii) const {
    return ArtShape::RoundRect(P(a.x, b.y), P(b.x, a.y),
                               {L(radii.topLeft), L(radii.topRight), L(radii.bottomRight), L(radii.bottomLeft)});
  }
};
