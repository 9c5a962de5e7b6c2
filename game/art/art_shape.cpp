/*
 * Turns geometric shapes into anti-aliased coverage masks. The factories reduce each shape to one
 * of five kinds: ellipses, stars, rounded polygons and square-ended arcs become polygon points,
 * while capsules and round-ended arcs become stroked paths. Mask then splits the work: polygons go
 * through the scanline filler, and the other kinds turn a signed distance into coverage. A polygon
 * is grown, shrunk or outlined by stroking its own contours as paths and combining that band with
 * the fill. Masks span only the shape's box clipped to the canvas, and an empty mask means there
 * is nothing to draw.
 */
#include "game/art/art_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265358979f;
// Sample lines per pixel row in PolygonFill. Horizontal coverage is exact on each line, so only
// the vertical direction is quantised, in steps of 1/16.
constexpr int kSubRows = 16;

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// Projects p onto the segment and clamps to its ends, which is what gives strokes their round
// caps: for (0,0)-(10,0) and p = (13,4), h is cut from 1.3 to 1 and the distance is 5. A
// zero-length segment counts as the point a.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 pa = p - a, ba = b - a;
  const float len2 = Dot(ba, ba);
  const float h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(pa - ba * h);
}

// A ramp one pixel wide centred on the edge: a pixel centre 0.5 inside is fully covered, one on
// the edge is half covered, and one 0.5 outside is empty.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

ArtShape ArtShape::Circle(Vector2 centre, float radius) {
  ArtShape s;
  s.kind_ = Kind::Circle;
  s.a_ = centre;
  s.r0_ = std::max(0.0f, radius);
  return s;
}

ArtShape ArtShape::Ring(Vector2 centre, float outerRadius, float innerRadius) {
  ArtShape s;
  s.kind_ = Kind::Ring;
  s.a_ = centre;
  s.r0_ = std::max(0.0f, outerRadius);
  // Needs r0_ already set. An inner radius beyond the outer one is cut to it, leaving a ring of no
  // thickness.
  s.r1_ = std::clamp(innerRadius, 0.0f, s.r0_);
  return s;
}

ArtShape ArtShape::RoundRect(Vector2 min, Vector2 max, float radius) {
  return RoundRect(min, max, Corners{radius, radius, radius, radius});
}

ArtShape ArtShape::RoundRect(Vector2 min, Vector2 max, Corners radii) {
  ArtShape s;
  s.kind_ = Kind::RoundRect;
  // The two corners may come in either order. Sorting them keeps both sides non-negative, so the
  // limit below is a valid upper bound for the clamp.
  s.a_ = {std::min(min.x, max.x), std::min(min.y, max.y)};
  s.b_ = {std::max(min.x, max.x), std::max(min.y, max.y)};
  // No corner may use more than half the shorter side, so neighbouring arcs cannot overlap: in a
  // 40 x 10 box a radius of 8 becomes 5.
  const float limit = 0.5f * std::min(s.b_.x - s.a_.x, s.b_.y - s.a_.y);
  auto fit = [&](float r) { return std::clamp(r, 0.0f, limit); };
  s.corners_ = {fit(radii.topLeft), fit(radii.topRight), fit(radii.bottomRight), fit(radii.bottomLeft)};
  return s;
}

// Line halves the width it is given, so 2 * radius comes back as a half-width of `radius`.
ArtShape ArtShape::Capsule(Vector2 a, Vector2 b, float radius) { return Line({a, b}, 2 * radius, false); }

ArtShape ArtShape::Line(std::vector<Vector2> points, float width, bool closed) {
  ArtShape s;
  s.kind_ = Kind::Path;
  s.r0_ = std::max(0.0f, width * 0.5f);
  s.closed_ = closed;
  s.contours_.push_back(std::move(points));
  return s;
}

ArtShape ArtShape::Polygon(std::vector<Vector2> points, FillRule rule) {
  std::vector<std::vector<Vector2>> one;
  one.push_back(std::move(points));
  return Contours(std::move(one), rule);
}

ArtShape ArtShape::Contours(std::vector<std::vector<Vector2>> contours, FillRule rule) {
  ArtShape s;
  s.kind_ = Kind::Polygon;
  s.rule_ = rule;
  s.contours_ = std::move(contours);
  return s;
}

std::vector<Vector2> ArtShape::ArcPoints(Vector2 centre, float radius, float fromDeg, float toDeg, float step) {
  const float sweep = (toDeg - fromDeg) * kPi / 180.0f;
  // Arc length over step, rounded up: radius 10 over 90 degrees at step 2 is 15.7 / 2, so 8 pieces
  // and 9 points. The floor on step avoids dividing by zero, and the cap bounds the list for huge
  // radii.
  const int n = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) * radius / std::max(0.25f, step))), 1, 4096);
  std::vector<Vector2> pts;
  pts.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const float a = fromDeg * kPi / 180.0f + sweep * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({centre.x + std::cos(a) * radius, centre.y - std::sin(a) * radius});
  }
  return pts;
}

// Replaces each corner with an arc tangent to both of its edges. u and v point from the corner
// along the edges, theta is the angle between them, and the arc touches each edge at distance t
// from the corner.
ArtShape ArtShape::RoundedPolygon(const std::vector<Vector2>& points, float radius) {
  const size_t n = points.size();
  if (n < 3 || radius <= 0) return Polygon(points);
  std::vector<Vector2> out;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = points[i], prev = points[(i + n - 1) % n], next = points[(i + 1) % n];
    const float la = Length(prev - p), lb = Length(next - p);
    if (la < 1e-4f || lb < 1e-4f) continue;
    const Vector2 u = (prev - p) * (1 / la), v = (next - p) * (1 / lb);
    const float cosT = std::clamp(Dot(u, v), -1.0f, 1.0f);
    const float theta = std::acos(cosT);
    // A nearly straight corner has no usable bisector (u + v is close to zero), and a folded one
    // makes tan(theta / 2) vanish, so both keep their sharp point instead of dividing by almost
    // nothing.
    if (theta > kPi - 0.01f || theta < 0.01f) {
      out.push_back(p);
      continue;
    }
    float t = radius / std::tan(theta / 2);
    // Each corner takes at most half of an edge, leaving the other half for its neighbour. The
    // radius is then recomputed to stay tangent: a right angle with radius 10 and edges of 12 and
    // 40 gets t = 6 and r = 6.
    t = std::min(t, 0.5f * std::min(la, lb));
    const float r = t * std::tan(theta / 2);
    Vector2 bis = u + v;
    bis = bis * (1 / Length(bis));
    // The centre lies on the bisector, at the distance where a circle of radius r just touches
    // both edges.
    const Vector2 c = p + bis * (r / std::sin(theta / 2));
    const Vector2 t1 = p + u * t, t2 = p + v * t;
    // Pixel y points down, so screen angles use -y.
    const float a1 = std::atan2(-(t1.y - c.y), t1.x - c.x) * 180 / kPi;
    // atan2 jumps at 180 degrees, so the second angle is shifted by full turns until the arc goes
    // the short way: 170 and -170 become 170 and 190, a sweep of 20 rather than -340.
    float a2 = std::atan2(-(t2.y - c.y), t2.x - c.x) * 180 / kPi;
    while (a2 - a1 > 180) a2 -= 360;
    while (a2 - a1 < -180) a2 += 360;
    for (const Vector2& q : ArcPoints(c, r, a1, a2, 1.5f)) out.push_back(q);
  }
  return Polygon(std::move(out));
}

ArtShape ArtShape::Ellipse(Vector2 centre, Vector2 radii) {
  // The point count follows the larger radius, so 100 pixels gives 150 points. The first point is
  // not repeated at the end, because the fill joins the last point to it.
  const int n = std::clamp(static_cast<int>(std::max(radii.x, radii.y) * 1.5f), 24, 720);
  std::vector<Vector2> pts;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({centre.x + std::cos(a) * radii.x, centre.y + std::sin(a) * radii.y});
  }
  return Polygon(std::move(pts));
}

// Tips and notches alternate, 180 / points degrees apart: a five-pointed star has 10 vertices at
// 36 degree steps, starting with a tip at rotationDeg.
ArtShape ArtShape::Star(Vector2 centre, float outerRadius, float innerRadius, int points, float rotationDeg) {
  points = std::clamp(points, 2, 64);
  std::vector<Vector2> pts;
  for (int i = 0; i < 2 * points; ++i) {
    const float r = (i % 2 == 0) ? outerRadius : innerRadius;
    const float a = (rotationDeg + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * kPi / 180;
    pts.push_back({centre.x + std::cos(a) * r, centre.y - std::sin(a) * r});
  }
  return Polygon(std::move(pts));
}

ArtShape ArtShape::Arc(Vector2 centre, float radius, float width, float fromDeg, float toDeg, bool roundEnds) {
  if (roundEnds) return Line(ArcPoints(centre, radius, fromDeg, toDeg), width, false);
  // The outer arc runs forward and the inner one backward, so that joined they form a single loop
  // whose two connecting edges are the square ends. A width over twice the radius collapses the
  // inner arc to the centre.
  std::vector<Vector2> pts = ArcPoints(centre, radius + width / 2, fromDeg, toDeg);
  std::vector<Vector2> inner = ArcPoints(centre, std::max(0.0f, radius - width / 2), toDeg, fromDeg);
  pts.insert(pts.end(), inner.begin(), inner.end());
  return Polygon(std::move(pts));
}

float ArtShape::Distance(Vector2 p) const {
  switch (kind_) {
    case Kind::Circle:
      return Length(p - a_) - r0_;
    case Kind::Ring:
      // Distance from the circle midway between the radii, less half the thickness: with radii 10
      // and 6, a point 9 from the centre gives |9 - 8| - 2 = -1, one pixel inside.
      return std::abs(Length(p - a_) - (r0_ + r1_) / 2) - (r0_ - r1_) / 2;
    case Kind::RoundRect: {
      const Vector2 c = (a_ + b_) * 0.5f, half = (b_ - a_) * 0.5f;
      const Vector2 q0 = p - c;
      const float r = q0.x > 0 ? (q0.y > 0 ? corners_.bottomRight : corners_.topRight)
                               : (q0.y > 0 ? corners_.bottomLeft : corners_.topLeft);
      // q is measured from the centre of the nearest corner's arc. Where both parts are positive
      // the arc decides, otherwise a straight side does: with half size 20 x 10 and radius 4, the
      // point (20, 0) gives q = (4, -6) and a distance of 0.
      const Vector2 q{std::abs(q0.x) - half.x + r, std::abs(q0.y) - half.y + r};
      const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
      return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    case Kind::Path: {
      const auto& pts = contours_.front();
      if (pts.empty()) return 1e9f;
      float d = Length(p - pts.front());
      for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
      if (closed_ && pts.size() > 2) d = std::min(d, SegmentDistance(p, pts.back(), pts.front()));
      return d - r0_;
    }
    case Kind::Polygon:
      break;
  }
  // Polygons have no distance here. The large value reads as far outside, which means no coverage.
  return 1e9f;
}

void ArtShape::Bounds(float& x0, float& y0, float& x1, float& y1) const {
  switch (kind_) {
    case Kind::Circle:
    case Kind::Ring:
      x0 = a_.x - r0_, y0 = a_.y - r0_, x1 = a_.x + r0_, y1 = a_.y + r0_;
      return;
    case Kind::RoundRect:
      x0 = a_.x, y0 = a_.y, x1 = b_.x, y1 = b_.y;
      return;
    case Kind::Path:
    case Kind::Polygon: {
      // Starts inverted, so a shape without points keeps x0 > x1 and PixelBox rejects it.
      x0 = y0 = 1e9f;
      x1 = y1 = -1e9f;
      for (const auto& c : contours_)
        for (const Vector2& p : c) {
          x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
          x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
      // The points are the stroke's centre line, so the box must widen by the half-width.
      if (kind_ == Kind::Path) x0 -= r0_, y0 -= r0_, x1 += r0_, y1 += r0_;
      return;
    }
  }
}

namespace {
// The pixel box covering [x0, x1] x [y0, y1] plus `pad`, inside the clip.
bool PixelBox(float x0, float y0, float x1, float y1, float pad, int cw, int ch, int& l, int& t, int& r, int& b) {
  // Negated comparisons are deliberate: a comparison with NaN is false, so a NaN bound is turned
  // away before it reaches the casts to int.
  if (!(x1 >= x0) || !(y1 >= y0)) return false;  // NaN or empty
  l = static_cast<int>(std::max(0.0f, std::floor(x0 - pad)));
  t = static_cast<int>(std::max(0.0f, std::floor(y0 - pad)));
  r = static_cast<int>(std::min(static_cast<float>(cw), std::ceil(x1 + pad)));
  b = static_cast<int>(std::min(static_cast<float>(ch), std::ceil(y1 + pad)));
  return r > l && b > t;
}
}  // namespace

// A positive `band` selects the outline, a band centred on the edge. Otherwise the shape is filled
// with its edge moved by `grow`.
CoverageMask ArtShape::DistanceMask(int cw, int ch, float grow, float band) const {
  float x0, y0, x1, y1;
  Bounds(x0, y0, x1, y1);
  int l, t, r, b;
  // Covers how far the edge can move outwards, plus room for the half-pixel ramp beyond it.
  const float pad = std::max(grow, band / 2) + 1.5f;
  if (!PixelBox(x0, y0, x1, y1, pad, cw, ch, l, t, r, b)) return {};
  CoverageMask m(l, t, r - l, b - t);
  if (kind_ == Kind::Path) {
    // A path's distance is the nearest of its segments': each segment only
    // touches the pixels within reach of it, which keeps long paths cheap.
    const auto& pts = contours_.front();
    if (pts.empty()) return {};
    // Pixels that no segment reaches keep this marker and end with zero coverage.
    std::vector<float> best(static_cast<size_t>(r - l) * static_cast<size_t>(b - t), 1e18f);
    const float reach = r0_ + pad;
    auto segment = [&](Vector2 a, Vector2 c) {
      const int sx0 = std::max(l, static_cast<int>(std::floor(std::min(a.x, c.x) - reach)));
      const int sy0 = std::max(t, static_cast<int>(std::floor(std::min(a.y, c.y) - reach)));
      const int sx1 = std::min(r, static_cast<int>(std::ceil(std::max(a.x, c.x) + reach)));
      const int sy1 = std::min(b, static_cast<int>(std::ceil(std::max(a.y, c.y) + reach)));
      for (int y = sy0; y < sy1; ++y) {
        float* row = best.data() + static_cast<size_t>(y - t) * static_cast<size_t>(r - l);
        for (int x = sx0; x < sx1; ++x) {
          const float d = SegmentDistance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, a, c);
          row[x - l] = std::min(row[x - l], d);
        }
      }
    };
    // A path of one point has no segments, so it is drawn as a round dot.
    if (pts.size() == 1) segment(pts.front(), pts.front());
    for (size_t i = 1; i < pts.size(); ++i) segment(pts[i - 1], pts[i]);
    // With only two points the closing segment would repeat the first one.
    if (closed_ && pts.size() > 2) segment(pts.back(), pts.front());
    for (int y = t; y < b; ++y) {
      float* row = m.Row(y);
      const float* d = best.data() + static_cast<size_t>(y - t) * static_cast<size_t>(r - l);
      for (int x = 0; x < r - l; ++x)
        row[x] = d[x] > 1e17f ? 0.0f : Coverage(band > 0 ? std::abs(d[x] - r0_) - band / 2 : d[x] - r0_ - grow);
    }
    return m;
  }
  // Distances change by at most one pixel per pixel, so far from the edge a
  // single evaluation settles a whole run of pixels inside or outside.
  auto effective = [&](float d) { return band > 0 ? std::abs(d) - band / 2 : d - grow; };
  for (int y = t; y < b; ++y) {
    float* row = m.Row(y);
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = l; x < r;) {
      const float e = effective(Distance({static_cast<float>(x) + 0.5f, py}));
      row[x - l] = Coverage(e);
      // Moving k pixels changes the distance by at most k, so coverage stays at 0 or 1 until the
      // edge could be half a pixel away. At e = -7.2 the next 6 pixels are filled without
      // evaluation, as the last of them still has e <= -1.2.
      const int run = std::min(r - x - 1, static_cast<int>(std::abs(e) - 0.5f));
      if (run > 0) std::fill(row + (x - l) + 1, row + (x - l) + 1 + run, row[x - l]);
      x += 1 + std::max(0, run);
    }
  }
  return m;
}

// Cuts each pixel row into sub-rows, finds where the edges cross each one, and adds the spans
// between crossings that the fill rule counts as inside. Contours are closed implicitly, from last
// point to first.
CoverageMask ArtShape::PolygonFill(int cw, int ch) const {
  float x0, y0, x1, y1;
  Bounds(x0, y0, x1, y1);
  int l, t, r, b;
  if (!PixelBox(x0, y0, x1, y1, 1, cw, ch, l, t, r, b)) return {};
  struct Edge {
    Vector2 p, q;
    int dir;
  };
  std::vector<Edge> edges;
  for (const auto& c : contours_) {
    for (size_t i = 0; i < c.size(); ++i) {
      const Vector2 p = c[i], q = c[(i + 1) % c.size()];
      // A horizontal edge adds no crossing and would divide by zero below. The others are stored
      // top end first, with dir keeping the original direction for the winding count.
      if (p.y == q.y) continue;
      edges.push_back(p.y < q.y ? Edge{p, q, 1} : Edge{q, p, -1});
    }
  }
  // Each pixel row only looks at the edges that cross it.
  std::vector<std::vector<uint32_t>> rows(static_cast<size_t>(b - t));
  for (size_t i = 0; i < edges.size(); ++i) {
    const int e0 = std::max(t, static_cast<int>(std::floor(edges[i].p.y)));
    const int e1 = std::min(b - 1, static_cast<int>(std::floor(edges[i].q.y)));
    for (int y = e0; y <= e1; ++y) rows[static_cast<size_t>(y - t)].push_back(static_cast<uint32_t>(i));
  }
  CoverageMask m(l, t, r - l, b - t);
  const int w = r - l;
  std::vector<float> partial(static_cast<size_t>(w) + 1), full(static_cast<size_t>(w) + 2);
  std::vector<std::pair<float, int>> cross;
  const float weight = 1.0f / kSubRows;
  // Adds one sub-row's span. End pixels get their exact fraction, and whole pixels between are
  // marked only at their start and end: 2.25 to 5.5 adds 0.75 to pixel 2, 0.5 to pixel 5 and a
  // full share to 3 and 4, each times 1/16. For adjacent end pixels the two marks cancel.
  auto addSpan = [&](float xa, float xb) {
    xa = std::clamp(xa - static_cast<float>(l), 0.0f, static_cast<float>(w));
    xb = std::clamp(xb - static_cast<float>(l), 0.0f, static_cast<float>(w));
    if (xb <= xa) return;
    const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
    if (ia == ib) {
      partial[static_cast<size_t>(ia)] += (xb - xa) * weight;
      return;
    }
    partial[static_cast<size_t>(ia)] += (static_cast<float>(ia + 1) - xa) * weight;
    full[static_cast<size_t>(ia) + 1] += weight;  // whole pixels ia+1 .. ib-1
    full[static_cast<size_t>(ib)] -= weight;
    if (ib < w) partial[static_cast<size_t>(ib)] += (xb - static_cast<float>(ib)) * weight;
  };
  for (int y = t; y < b; ++y) {
    std::fill(partial.begin(), partial.end(), 0.0f);
    std::fill(full.begin(), full.end(), 0.0f);
    for (int s = 0; s < kSubRows; ++s) {
      const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * weight;
      cross.clear();
      for (uint32_t index : rows[static_cast<size_t>(y - t)]) {
        const Edge& e = edges[index];
        // The top end counts and the bottom end does not, so a vertex shared by two stacked edges
        // is crossed once rather than twice.
        if (sy < e.p.y || sy >= e.q.y) continue;
        const float x = e.p.x + (sy - e.p.y) * (e.q.x - e.p.x) / (e.q.y - e.p.y);
        cross.push_back({x, e.dir});
      }
      std::sort(cross.begin(), cross.end());
      int winding = 0;
      for (size_t i = 0; i + 1 < cross.size(); ++i) {
        winding += cross[i].second;
        // Two nested contours running the same way give windings 1, 2, 1 across a sub-row: NonZero
        // fills all three spans, while EvenOdd leaves the middle one as a hole.
        const bool inside = rule_ == FillRule::EvenOdd ? ((i + 1) % 2 == 1) : winding != 0;
        if (inside) addSpan(cross[i].first, cross[i + 1].first);
      }
    }
    float* row = m.Row(y);
    float run = 0;
    for (int x = 0; x < w; ++x) {
      // The running sum turns the start and end marks into the share of sub-rows that cover this
      // pixel completely.
      run += full[static_cast<size_t>(x)];
      row[x] = std::clamp(partial[static_cast<size_t>(x)] + run, 0.0f, 1.0f);
    }
  }
  return m;
}

CoverageMask ArtShape::Mask(int cw, int ch, float grow) const {
  if (kind_ != Kind::Polygon) return DistanceMask(cw, ch, grow, 0);
  CoverageMask fill = PolygonFill(cw, ch);
  // So small a change would not show, so the cost of stroking every edge is skipped.
  if (std::abs(grow) < 1e-3f) return fill;
  // Growing a polygon by g is the union with its edges stroked 2g wide (the
  // Minkowski sum with a disc); shrinking takes that band away.
  CoverageMask band = OutlineMask(cw, ch, 2 * std::abs(grow));
  return grow > 0 ? fill.Union(band) : fill.Subtract(band);
}

CoverageMask ArtShape::OutlineMask(int cw, int ch, float width) const {
  if (width <= 0) return {};
  if (kind_ != Kind::Polygon) return DistanceMask(cw, ch, 0, width);
  CoverageMask out;
  // Each contour is stroked on its own as a closed path, so the edges of holes are outlined too.
  // Paths are masked by distance, so this call does not come back here.
  for (const auto& c : contours_) {
    ArtShape path = Line(c, width, true);
    out = out.Union(path.Mask(cw, ch));
  }
  return out;
}

void ArtShape::OutlinedMasks(int cw, int ch, float width, CoverageMask& outer, CoverageMask& inner) const {
  if (kind_ != Kind::Polygon || width <= 0) {
    outer = Mask(cw, ch, width / 2);
    inner = Mask(cw, ch, -width / 2);
    return;
  }
  // Two calls to Mask would rasterise the same fill and band twice. Here each is made once and
  // combined both ways.
  const CoverageMask fill = PolygonFill(cw, ch);
  const CoverageMask band = OutlineMask(cw, ch, width);
  outer = fill.Union(band);
  inner = fill.Subtract(band);
}
