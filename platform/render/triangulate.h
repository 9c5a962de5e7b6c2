#pragma once
// Triangulation of simple polygons by ear clipping, for filled shapes such as
// terrain hills, which are concave.
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// Area enclosed by the outline, positive when it runs counter-clockwise.
float SignedArea(std::span<const Vector2> outline);

// Fills `triangles` with index triples into `outline` that cover the polygon
// exactly, for either winding. Repeated and collinear points are allowed (they
// are simply not corners of any triangle). Returns false, with `triangles`
// empty, when the outline has no area or a non-finite point. An outline that
// crosses itself gets a best-effort cover so that something is drawn, and
// gives false when the clipping found no proper ear on the way.
bool Triangulate(std::span<const Vector2> outline, std::vector<int>& triangles);

}  // namespace engine
