#include "platform/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::detail {
namespace {

constexpr float kWeldSquared = kWeldDistance * kWeldDistance;
// Anything thinner than this is a line to the solver, not an area.
constexpr float kMinArea = 1e-5f;
// Outlines are clipped in O(n^3); beyond this an authored shape is a mistake.
constexpr size_t kMaxOutlinePoints = 256;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Turn(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - b); }
float LengthSquared(Vector2 v) { return v.x * v.x + v.y * v.y; }

// Twice the signed area, taken about the first point for precision far from the origin.
float SignedArea2(const std::vector<Vector2>& p) {
  float sum = 0;
  for (size_t i = 1; i + 1 < p.size(); ++i) sum += Cross(p[i] - p[0], p[i + 1] - p[0]);
  return sum;
}

// A turn counts as straight when it is tiny next to the edges making it.
bool Straight(Vector2 a, Vector2 b, Vector2 c) {
  const float scale = std::sqrt(LengthSquared(b - a) * LengthSquared(c - b));
  return std::fabs(Turn(a, b, c)) <= 1e-6f * scale;
}

// Removes repeated and collinear points of a closed outline.
void CleanOutline(std::vector<Vector2>& p) {
  std::vector<Vector2> out;
  for (Vector2 v : p)
    if (out.empty() || LengthSquared(v - out.back()) > kWeldSquared) out.push_back(v);
  while (out.size() > 1 && LengthSquared(out.front() - out.back()) <= kWeldSquared) out.pop_back();
  bool removed = true;
  while (removed && out.size() >= 3) {
    removed = false;
    for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      const size_t n = out.size();
      if (Straight(out[(i + n - 1) % n], out[i], out[(i + 1) % n])) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      }
    }
  }
  p.swap(out);
}

bool IsConvexCcw(const std::vector<Vector2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Turn(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0) return false;
  return true;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

using Piece = std::vector<size_t>;  // indices into the cleaned outline, counter-clockwise

bool EarClip(const std::vector<Vector2>& v, std::vector<Piece>& triangles) {
  std::vector<size_t> ring(v.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = i;
  while (ring.size() > 3) {
    bool clipped = false;
    const size_t m = ring.size();
    for (size_t i = 0; i < m && !clipped; ++i) {
      const size_t ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      if (Turn(v[ia], v[ib], v[ic]) <= 0) continue;
      bool empty = true;
      for (size_t k : ring) {
        if (k == ia || k == ib || k == ic) continue;
        if (InTriangle(v[k], v[ia], v[ib], v[ic])) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangles.push_back({ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (clipped) continue;
    // Clipping can leave a straight joint behind; it adds no triangle.
    for (size_t i = 0; i < m && !clipped; ++i)
      if (Straight(v[ring[(i + m - 1) % m]], v[ring[i]], v[ring[(i + 1) % m]])) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        clipped = true;
      }
    if (!clipped) return false;  // self-intersecting or otherwise not a simple outline
  }
  if (Turn(v[ring[0]], v[ring[1]], v[ring[2]]) > 0) triangles.push_back(ring);
  return !triangles.empty();
}

// Joins p and q across their shared edge when the result stays convex and small.
bool TryMerge(const std::vector<Vector2>& v, const Piece& p, const Piece& q, size_t maxPoints, Piece& merged) {
  const size_t np = p.size(), nq = q.size();
  for (size_t i = 0; i < np; ++i) {
    const size_t a = p[i], b = p[(i + 1) % np];
    for (size_t j = 0; j < nq; ++j) {
      if (q[j] != b || q[(j + 1) % nq] != a) continue;
      merged.clear();
      for (size_t k = 0; k < np; ++k) merged.push_back(p[(i + 1 + k) % np]);  // b .. a
      for (size_t k = 2; k < nq; ++k) merged.push_back(q[(j + k) % nq]);      // after a, before b
      // Drop the straight joints the merge may have made.
      for (size_t k = 0; k < merged.size() && merged.size() > 3;) {
        const size_t n = merged.size();
        if (Straight(v[merged[(k + n - 1) % n]], v[merged[k]], v[merged[(k + 1) % n]])) {
          merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
          ++k;
        }
      }
      if (merged.size() > maxPoints) return false;
      const size_t n = merged.size();
      for (size_t k = 0; k < n; ++k)
        if (Turn(v[merged[k]], v[merged[(k + 1) % n]], v[merged[(k + 2) % n]]) <= 0) return false;
      return true;
    }
  }
  return false;
}

}  // namespace

bool AllFinite(const std::vector<Vector2>& points) {
  return std::all_of(points.begin(), points.end(), [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

bool ConvexHull(std::vector<Vector2>& points) {
  if (!AllFinite(points)) return false;
  std::vector<Vector2> unique;
  unique.reserve(points.size());
  for (Vector2 p : points) {
    const bool near =
        std::any_of(unique.begin(), unique.end(), [p](Vector2 u) { return LengthSquared(p - u) <= kWeldSquared; });
    if (!near) unique.push_back(p);
  }
  if (unique.size() < 3) return false;
  std::sort(unique.begin(), unique.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Monotone chain; strict turns only, so collinear points leave the hull.
  std::vector<Vector2> hull(2 * unique.size());
  size_t k = 0;
  for (Vector2 p : unique) {
    while (k >= 2 && Turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Turn(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
    hull[k++] = unique[i];
  }
  hull.resize(k - 1);
  if (hull.size() < 3 || SignedArea2(hull) <= 2 * kMinArea) return false;
  points.swap(hull);
  return true;
}

bool CleanChain(std::vector<Vector2>& points) {
  if (!AllFinite(points)) return false;
  std::vector<Vector2> out;
  out.reserve(points.size());
  for (Vector2 p : points)
    if (out.empty() || LengthSquared(p - out.back()) > kWeldSquared) out.push_back(p);
  if (out.size() < 2) return false;
  points.swap(out);
  return true;
}

std::vector<std::vector<Vector2>> DecomposeConvex(std::vector<Vector2> polygon, int maxPoints) {
  std::vector<std::vector<Vector2>> result;
  if (maxPoints < 3 || polygon.size() > kMaxOutlinePoints || !AllFinite(polygon)) return result;
  CleanOutline(polygon);
  if (polygon.size() < 3) return result;
  const float area2 = SignedArea2(polygon);
  if (std::fabs(area2) <= 2 * kMinArea) return result;
  if (area2 < 0) std::reverse(polygon.begin(), polygon.end());
  const size_t limit = static_cast<size_t>(maxPoints);
  if (polygon.size() <= limit && IsConvexCcw(polygon)) {
    result.push_back(polygon);
    return result;
  }
  std::vector<Piece> pieces;
  if (!EarClip(polygon, pieces)) return result;
  // Greedy merge of neighbouring pieces across their diagonals.
  Piece merged;
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < pieces.size() && !again; ++i)
      for (size_t j = i + 1; j < pieces.size() && !again; ++j)
        if (TryMerge(polygon, pieces[i], pieces[j], limit, merged)) {
          pieces[i] = merged;
          pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
          again = true;
        }
  }
  for (const Piece& piece : pieces) {
    std::vector<Vector2> pts;
    for (size_t idx : piece) pts.push_back(polygon[idx]);
    result.push_back(std::move(pts));
  }
  return result;
}

}  // namespace engine::detail
