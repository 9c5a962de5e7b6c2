#pragma once
// A shape in canvas pixels (x right, y down, pixel centres at +0.5) that can be
// turned into an anti-aliased coverage mask, grown or shrunk by a distance
// (for outlines drawn behind a shape) or reduced to its outline band.
// Round shapes use exact signed distances; polygons use scanlines with 16
// sub-rows and exact coverage along each sub-row. Angles are in degrees,
// counter-clockwise as seen on screen, 0 along +x.
#include <vector>

#include "game/art/coverage_mask.h"
#include "platform/core/math.h"

class ArtShape {
 public:
  enum class FillRule { EvenOdd, NonZero };
  struct Corners {
    float topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
  };

  static ArtShape Circle(engine::Vector2 centre, float radius);
  static ArtShape Ring(engine::Vector2 centre, float outerRadius, float innerRadius);
  static ArtShape RoundRect(engine::Vector2 min, engine::Vector2 max, float radius);
  static ArtShape RoundRect(engine::Vector2 min, engine::Vector2 max, Corners radii);
  // A segment with round caps: a stroke of one line.
  static ArtShape Capsule(engine::Vector2 a, engine::Vector2 b, float radius);
  // A path stroked `width` wide with round joins and caps.
  static ArtShape Line(std::vector<engine::Vector2> points, float width, bool closed = false);
  static ArtShape Polygon(std::vector<engine::Vector2> points, FillRule rule = FillRule::NonZero);
  // Several outlines filled together: with EvenOdd an inner one cuts a hole.
  static ArtShape Contours(std::vector<std::vector<engine::Vector2>> contours, FillRule rule = FillRule::EvenOdd);
  // A polygon whose corners are rounded to `radius` (less where edges are short).
  static ArtShape RoundedPolygon(const std::vector<engine::Vector2>& points, float radius);
  static ArtShape Ellipse(engine::Vector2 centre, engine::Vector2 radii);
  static ArtShape Star(engine::Vector2 centre, float outerRadius, float innerRadius, int points,
                       float rotationDeg = 90);
  // A band of a ring between two angles, going counter-clockwise from
  // `fromDeg` to `toDeg`; round ends or square ones.
  static ArtShape Arc(engine::Vector2 centre, float radius, float width, float fromDeg, float toDeg, bool roundEnds);

  // Coverage within [0, clipWidth) x [0, clipHeight); `grow` moves the edge
  // outwards (negative: inwards) by that many pixels.
  CoverageMask Mask(int clipWidth, int clipHeight, float grow = 0) const;
  // A band `width` wide centred on the shape's edge.
  CoverageMask OutlineMask(int clipWidth, int clipHeight, float width) const;
  // Mask(grow = width / 2) and Mask(grow = -width / 2) together, sharing the
  // work: what an outlined shape is painted with.
  void OutlinedMasks(int clipWidth, int clipHeight, float width, CoverageMask& outer, CoverageMask& inner) const;

  // The outlines of a polygon, or the points of a stroked path; empty for
  // round shapes.
  const std::vector<std::vector<engine::Vector2>>& contours() const { return contours_; }

  // The points of a circular arc from `fromDeg` to `toDeg` (counter-clockwise
  // when toDeg > fromDeg), at most `step` pixels apart.
  static std::vector<engine::Vector2> ArcPoints(engine::Vector2 centre, float radius, float fromDeg, float toDeg,
                                                float step = 2.0f);

  // The box around the shape, in pixels.
  void Bounds(float& x0, float& y0, float& x1, float& y1) const;

 private:
  enum class Kind { Circle, Ring, RoundRect, Path, Polygon };
  // Signed distance in pixels from a point to the edge (negative inside) for
  // every kind but Polygon.
  float Distance(engine::Vector2 p) const;
  CoverageMask DistanceMask(int clipWidth, int clipHeight, float grow, float band) const;
  CoverageMask PolygonFill(int clipWidth, int clipHeight) const;

  Kind kind_ = Kind::Circle;
  engine::Vector2 a_, b_;  // centre / min, max
  float r0_ = 0, r1_ = 0;  // radius / outer, inner / stroke half-width
  Corners corners_;
  bool closed_ = false;
  FillRule rule_ = FillRule::NonZero;
  std::vector<std::vector<engine::Vector2>> contours_;  // polygon outlines, or the stroked path
};
