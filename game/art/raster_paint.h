#pragma once
// What a shape is filled with: one colour, or a linear or radial gradient
// through any number of stops, evaluated at pixel centres (straight alpha).
#include <vector>

#include "platform/core/math.h"

struct RasterPaint {
  enum class Kind { Solid, Linear, Radial };
  struct Stop {
    float at = 0;  // 0..1 along the gradient
    engine::Color color;
  };

  RasterPaint() = default;
  RasterPaint(engine::Color c) : stops{{0, c}} {}  // NOLINT: a colour reads as a solid paint

  static RasterPaint Solid(engine::Color c) { return RasterPaint(c); }
  // 0 at `from`, 1 at `to`, constant beyond either end.
  static RasterPaint Linear(engine::Vector2 from, engine::Vector2 to, engine::Color a, engine::Color b);
  static RasterPaint Linear(engine::Vector2 from, engine::Vector2 to, std::vector<Stop> stops);
  // 0 at `centre`, 1 at `radius` from it.
  static RasterPaint Radial(engine::Vector2 centre, float radius, engine::Color inner, engine::Color outer);
  static RasterPaint Radial(engine::Vector2 centre, float radius, std::vector<Stop> stops);

  engine::Color At(engine::Vector2 p) const;

  Kind kind = Kind::Solid;
  engine::Vector2 from, to;  // radial: from is the centre, to.x the radius
  std::vector<Stop> stops;   // sorted by `at`
};
