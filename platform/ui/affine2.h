#pragma once
// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Widgets use it to go
// from their own rectangle's space to canvas units and back.
#include <cmath>
#include <optional>

#include "platform/core/math.h"

namespace engine {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scale, then rotate by `degrees` counter-clockwise, then translate.
  static Affine2 TRS(Vector2 translation, float degrees, Vector2 scale) {
    // Nearly every widget is upright; cos(+0) and sin(+0) are exactly 1 and +0.
    const float r = degrees * 3.14159265358979f / 180.0f;
    const bool upright = r == 0 && !std::signbit(r);
    const float cs = upright ? 1.0f : std::cos(r), sn = upright ? 0.0f : std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
  }

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // (this * o)(p) == this(o(p))
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  float determinant() const { return a * d - b * c; }

  // Empty when the map squashes the plane (a widget scaled to 0 on an axis),
  // which hit tests take as "covers nothing".
  std::optional<Affine2> Inverse() const {
    const float det = determinant();
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace engine
