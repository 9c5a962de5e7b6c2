#pragma once
// Internal: plane geometry that keeps what we hand to Box2D inside what its
// asserts accept (welded points, real area, convex pieces of at most 8 points).
#include <vector>

#include "platform/core/math.h"

namespace engine::detail {

// Box2D's linear slop; points closer than this are one point to the solver.
inline constexpr float kWeldDistance = 0.005f;
inline constexpr int kMaxPolygonPoints = 8;

bool AllFinite(const std::vector<Vector2>& points);

// Replaces `points` by their convex hull, counter-clockwise, after welding
// near-duplicates. False when fewer than three points or no area remain.
bool ConvexHull(std::vector<Vector2>& points);

// Drops points closer than kWeldDistance to the previous kept one. False when
// fewer than two remain.
bool CleanChain(std::vector<Vector2>& points);

// Splits a simple polygon (either winding) into convex pieces of at most
// `maxPoints` points each, counter-clockwise. Empty when the outline is
// degenerate or not simple enough to clip.
std::vector<std::vector<Vector2>> DecomposeConvex(std::vector<Vector2> polygon, int maxPoints = kMaxPolygonPoints);

}  // namespace engine::detail
