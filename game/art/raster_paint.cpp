/*
 * Builds gradients and looks up their colour at a point. The factories sort the stops, and At
 * relies on that order: it turns the point into a position t and blends the two stops around it.
 */
#include "game/art/raster_paint.h"

#include <algorithm>
#include <cmath>
#include <utility>

using engine::Color;
using engine::Vector2;

namespace {
std::vector<RasterPaint::Stop> Sorted(std::vector<RasterPaint::Stop> stops) {
  // Stable, so stops sharing a position keep the order given and form a hard edge.
  std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  if (stops.empty()) stops.push_back({0, Color::Clear()});
  return stops;
}
}  // namespace

RasterPaint RasterPaint::Linear(Vector2 from, Vector2 to, Color a, Color b) {
  return Linear(from, to, {{0, a}, {1, b}});
}

RasterPaint RasterPaint::Linear(Vector2 from, Vector2 to, std::vector<Stop> stops) {
  RasterPaint p;
  p.kind = Kind::Linear;
  p.from = from;
  p.to = to;
  p.stops = Sorted(std::move(stops));
  return p;
}

RasterPaint RasterPaint::Radial(Vector2 centre, float radius, Color inner, Color outer) {
  return Radial(centre, radius, {{0, inner}, {1, outer}});
}

RasterPaint RasterPaint::Radial(Vector2 centre, float radius, std::vector<Stop> stops) {
  RasterPaint p;
  p.kind = Kind::Radial;
  p.from = centre;
  // The minimum radius keeps At from dividing by zero.
  p.to = {std::max(radius, 1e-3f), 0};
  p.stops = Sorted(std::move(stops));
  return p;
}

Color RasterPaint::At(Vector2 p) const {
  if (stops.empty()) return Color::Clear();
  if (kind == Kind::Solid || stops.size() == 1) return stops.front().color;
  float t = 0;
  if (kind == Kind::Linear) {
    const Vector2 d = to - from;
    const float len2 = d.x * d.x + d.y * d.y;
    // Projects the point onto the gradient line: from (0, 0) to (10, 0), the point (2.5, 7) gives
    // 25 / 100 = 0.25.
    t = len2 > 0 ? ((p.x - from.x) * d.x + (p.y - from.y) * d.y) / len2 : 0;
  } else {
    t = (p - from).magnitude() / to.x;
  }
  if (t <= stops.front().at) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      // With stops at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
      return engine::Mathf::Lerp(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].at) / span : 1);
    }
  }
  return stops.back().color;
}
