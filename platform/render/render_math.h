#pragma once
// Geometry shared by the drawables and the backend: a world-space box and the
// 2D affine map of a transform.
#include <algorithm>

#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace engine {

// An axis-aligned box in world units, y up.
struct WorldRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool Overlaps(const WorldRect& o) const {
    return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
  }
  bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  // Grows the box to take in `p`.
  void Encapsulate(Vector2 p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  static WorldRect Around(Vector2 p) { return {p.x, p.y, p.x, p.y}; }
  bool operator==(const WorldRect&) const = default;
};

// world = (a*x + c*y + tx, b*x + d*y + ty). Built once per drawable per frame
// so that a long terrain polygon does not walk the parent chain per vertex.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // The map of Transform::TransformPoint, which is affine in the local point.
  static Affine2D Of(const Transform& t) {
    const Vector2 o = t.TransformPoint({0, 0});
    const Vector2 ex = t.TransformPoint({1, 0}) - o;
    const Vector2 ey = t.TransformPoint({0, 1}) - o;
    return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
  }
  static Affine2D Translation(Vector2 p) { return {1, 0, 0, 1, p.x, p.y}; }
};

// Runs of a long mesh's triangles with the box around them, so a drawable
// much longer than the view (a level's terrain) hands over only the runs that
// reach into it. Built once with the mesh.
struct MeshChunk {
  WorldRect bounds;  // local
  int firstIndex = 0, indexCount = 0;
  int firstVertex = 0, lastVertex = 0;  // the vertices those indices use
};

// A view box worth culling against (a zero box means "no view": draw all),
// grown by a hair so that rounding to pixels never loses an edge triangle.
inline bool CullBox(const WorldRect& view, WorldRect& out) {
  if (!(view.width() > 0) || !(view.height() > 0)) return false;
  const float mx = view.width() * 0.02f, my = view.height() * 0.02f;
  out = {view.xMin - mx, view.yMin - my, view.xMax + mx, view.yMax + my};
  return true;
}

// The box around a local box after mapping it.
inline WorldRect Transformed(const WorldRect& local, const Affine2D& xf) {
  WorldRect r = WorldRect::Around(xf.Apply({local.xMin, local.yMin}));
  r.Encapsulate(xf.Apply({local.xMax, local.yMin}));
  r.Encapsulate(xf.Apply({local.xMin, local.yMax}));
  r.Encapsulate(xf.Apply({local.xMax, local.yMax}));
  return r;
}

}  // namespace engine
