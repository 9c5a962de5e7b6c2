/*
 * Cuts a polygon into triangles by repeatedly removing a corner whose triangle contains no other
 * part of the outline. Triangulate validates the points, drops adjacent repeats into a ring of
 * indices, and derives the winding and tolerance from the ring's area and extent. EarClipper then
 * works on that ring as a linked list and emits indices into the caller's outline. The arithmetic
 * is in double although the points are float, which keeps the sign tests dependable.
 */
#include "platform/render/triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

struct P {
  double x, y;
};

// Twice the signed area of the triangle: positive when a, b, c turn counter-clockwise, negative
// when clockwise, near 0 when they are in line.
double Cross(P a, P b, P c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

double TwiceArea(std::span<const Vector2> pts, const std::vector<int>& ring) {
  double sum = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector2 a = pts[static_cast<size_t>(ring[i])];
    const Vector2 b = pts[static_cast<size_t>(ring[(i + 1) % ring.size()])];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return sum;
}

// The ring of corners as a doubly linked list over positions 0..m-1.
class EarClipper {
 public:
  // Keeps a view of the points and a reference to the ring, so both must outlive the clipper.
  EarClipper(std::span<const Vector2> pts, const std::vector<int>& ring, double orient, double eps)
      : pts_(pts), ring_(ring), orient_(orient), eps_(eps), prev_(ring.size()), next_(ring.size()) {
    const int m = static_cast<int>(ring.size());
    for (int i = 0; i < m; ++i) {
      prev_[static_cast<size_t>(i)] = (i + m - 1) % m;
      next_[static_cast<size_t>(i)] = (i + 1) % m;
    }
    remaining_ = m;
  }

  // Each pass removes a corner or counts a miss, so the loop ends. For the square (0,0), (4,0),
  // (4,4), (0,4) it emits 3,0,1, drops corner 0, and the closing step emits 2,3,1.
  bool Run(std::vector<int>& out) {
    bool simple = true;
    int cur = 0;
    int misses = 0;
    while (remaining_ > 3) {
      const int p = Prev(cur), q = Next(cur);
      const double turn = Turn(p, cur, q);
      if (std::abs(turn) <= eps_) {
        Remove(cur);  // a corner on a straight line (or a zero-width spike) covers nothing
        // Steps back because losing a neighbour changes the angle at p, which may now be an ear or
        // a straight corner.
        cur = p;
        misses = 0;
        continue;
      }
      if (turn > 0 && IsEar(p, cur, q)) {
        Emit(out, p, cur, q);
        Remove(cur);
        cur = p;
        misses = 0;
        continue;
      }
      // Misses count consecutive failures since the last removal; with 5 corners left, the sixth
      // one triggers the forced cut.
      if (++misses > remaining_) {
        // Around the ring without an ear: the outline crosses itself. Cut a
        // convex corner anyway (any corner if none is convex) and carry on.
        simple = false;
        int pick = cur;
        for (int k = 0, c = cur; k < remaining_; ++k, c = Next(c))
          if (Turn(Prev(c), c, Next(c)) > eps_) {
            pick = c;
            break;
          }
        Emit(out, Prev(pick), pick, Next(pick));
        cur = Prev(pick);
        Remove(pick);
        misses = 0;
        continue;
      }
      cur = q;
    }
    // Three corners remain and form the last triangle, unless they are in line and would cover
    // nothing.
    const int p = Prev(cur), q = Next(cur);
    if (std::abs(Turn(p, cur, q)) > eps_) Emit(out, p, cur, q);
    return simple;
  }

 private:
  P At(int pos) const {
    const Vector2 v = pts_[static_cast<size_t>(ring_[static_cast<size_t>(pos)])];
    return {v.x, v.y};
  }
  int Prev(int pos) const { return prev_[static_cast<size_t>(pos)]; }
  int Next(int pos) const { return next_[static_cast<size_t>(pos)]; }
  // Positive for a convex corner in the outline's own winding.
  double Turn(int a, int b, int c) const { return orient_ * Cross(At(a), At(b), At(c)); }

  // Unlinks in constant time; the other positions keep their numbers, so indices held by the
  // caller stay usable.
  void Remove(int pos) {
    const int p = Prev(pos), q = Next(pos);
    next_[static_cast<size_t>(p)] = q;
    prev_[static_cast<size_t>(q)] = p;
    --remaining_;
  }
  void Emit(std::vector<int>& out, int a, int b, int c) const {
    // Translates ring positions back to outline indices, which differ once repeated points were
    // dropped. The order a, b, c keeps the outline's winding.
    out.insert(out.end(),
               {ring_[static_cast<size_t>(a)], ring_[static_cast<size_t>(b)], ring_[static_cast<size_t>(c)]});
  }

  // No other corner that is not strictly convex lies in or on the triangle;
  // only such corners can poke into an ear of a simple polygon.
  bool IsEar(int a, int b, int c) const {
    const P pa = At(a), pb = At(b), pc = At(c);
    const double minX = std::min({pa.x, pb.x, pc.x}), maxX = std::max({pa.x, pb.x, pc.x});
    const double minY = std::min({pa.y, pb.y, pc.y}), maxY = std::max({pa.y, pb.y, pc.y});
    for (int r = Next(c); r != a; r = Next(r)) {
      const P pr = At(r);
      // A cheap box test that spares most corners the cross products below.
      if (pr.x < minX || pr.x > maxX || pr.y < minY || pr.y > maxY) continue;
      // A corner at the same place as one of the triangle's own would count as lying on it and
      // block a valid ear.
      if ((pr.x == pa.x && pr.y == pa.y) || (pr.x == pb.x && pr.y == pb.y) || (pr.x == pc.x && pr.y == pc.y)) continue;
      if (Turn(Prev(r), r, Next(r)) > eps_) continue;
      // Inside means on the inner side of all three edges; the tolerance makes a corner lying on
      // an edge block the ear too.
      if (orient_ * Cross(pa, pb, pr) >= -eps_ && orient_ * Cross(pb, pc, pr) >= -eps_ &&
          orient_ * Cross(pc, pa, pr) >= -eps_)
        return false;
    }
    return true;
  }

  std::span<const Vector2> pts_;
  const std::vector<int>& ring_;
  double orient_;
  double eps_;
  std::vector<int> prev_, next_;
  int remaining_ = 0;
};

}  // namespace

// Shoelace sum: the unit square run counter-clockwise sums to 2 and gives 1. An empty outline
// gives 0, since the loop never runs.
float SignedArea(std::span<const Vector2> outline) {
  double sum = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vector2 a = outline[i];
    const Vector2 b = outline[(i + 1) % outline.size()];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(sum / 2);
}

bool Triangulate(std::span<const Vector2> outline, std::vector<int>& triangles) {
  triangles.clear();
  // The upper limit keeps ring positions and indices within int.
  if (outline.size() < 3 || outline.size() > static_cast<size_t>(INT32_MAX / 4)) return false;
  double extent = 0;
  for (const Vector2& v : outline) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    extent = std::max({extent, std::abs(static_cast<double>(v.x)), std::abs(static_cast<double>(v.y))});
  }
  std::vector<int> ring;
  ring.reserve(outline.size());
  for (size_t i = 0; i < outline.size(); ++i)
    if (ring.empty() || !(outline[i] == outline[static_cast<size_t>(ring.back())])) ring.push_back(static_cast<int>(i));
  // An outline closed by repeating its first point would otherwise have a zero-length edge where
  // the ring wraps.
  while (ring.size() > 1 && outline[static_cast<size_t>(ring.front())] == outline[static_cast<size_t>(ring.back())])
    ring.pop_back();
  if (ring.size() < 3) return false;
  const double area2 = TwiceArea(outline, ring);
  // Cross products of corners this close to a line are rounding noise.
  const double eps = 1e-12 * std::max(1.0, extent * extent);
  // The tolerance grows with the square of the extent, as cross products do: coordinates up to 100
  // give 1e-8.
  if (std::abs(area2) <= eps) return false;
  // A ring of n corners yields at most n - 2 triangles, so a square needs 6 indices.
  triangles.reserve((ring.size() - 2) * 3);
  // The sign makes convex corners turn positive for either winding, so the clipper needs no
  // separate clockwise case.
  EarClipper clipper(outline, ring, area2 > 0 ? 1.0 : -1.0, eps);
  return clipper.Run(triangles);
}

}  // namespace engine
