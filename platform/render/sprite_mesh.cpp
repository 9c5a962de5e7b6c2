#include "platform/render/sprite_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"

namespace engine {
namespace {

// Splits [lo, hi] at the two border widths, scaled down evenly when they do not fit.
void Cuts(float lo, float hi, float a, float b, float out[4]) {
  const float span = hi - lo;
  const float sum = a + b;
  const float len = span < 0 ? -span : span;
  if (sum > len && sum > 0) {
    a *= len / sum;
    b *= len / sum;
  }
  const float dir = span < 0 ? -1.0f : 1.0f;
  out[0] = lo;
  out[1] = lo + a * dir;
  out[2] = hi - b * dir;
  out[3] = hi;
}

// Past this many views' worth of area a picture is cut to the view.
constexpr float kCutArea = 4.0f;

// Narrows [lo, hi] (local, mapped to the world by w = o + k * local) and its
// texture span [t0, t1] (texels) to the whole texels that meet [v0, v1].
void CutAxis(float& lo, float& hi, float& t0, float& t1, float o, float k, float v0, float v1) {
  if (!(k != 0) || !(t1 != t0)) return;
  // Local coordinates of the view's edges, in order.
  float a = (v0 - o) / k, b = (v1 - o) / k;
  if (a > b) std::swap(a, b);
  const float perTexel = (hi - lo) / (t1 - t0);  // local units per texel, signed with the direction of t
  auto texelAt = [&](float local) { return t0 + (local - lo) / perTexel; };
  float ta = texelAt(std::max(a, std::min(lo, hi))), tb = texelAt(std::min(b, std::max(lo, hi)));
  if (ta > tb) std::swap(ta, tb);
  const float tLo = std::min(t0, t1), tHi = std::max(t0, t1);
  ta = std::clamp(std::floor(ta), tLo, tHi);
  tb = std::clamp(std::ceil(tb), tLo, tHi);
  if (!(tb > ta)) return;
  // Back to local ends in the direction the span ran.
  const float n0 = t0 < t1 ? ta : tb, n1 = t0 < t1 ? tb : ta;
  lo = lo + (n0 - t0) * perTexel;
  hi = lo + (n1 - n0) * perTexel;
  t0 = n0;
  t1 = n1;
}

}  // namespace

void AppendSprite(DrawMesh& out, const Sprite& sprite, const SpriteQuad& quad, const Affine2D& xf,
                  const WorldRect* view) {
  const Texture2D* tex = sprite.texture().get();
  if (!tex || sprite.rect().width <= 0 || sprite.rect().height <= 0 || tex->width() == 0 || tex->height() == 0) return;
  out.texture = tex;
  const UvRect uv = sprite.uv();

  // Local positions and texture coordinates of the grid lines, left to right
  // and bottom to top; a whole sprite is the 1x1 grid of the outer lines.
  float xs[4], ys[4], us[4], vs[4];
  const SpriteBorder border = sprite.border();
  const bool sliced = quad.sliced && !border.empty();
  if (sliced) {
    const float scale = quad.unitsPerPixel > 0 ? quad.unitsPerPixel : 1.0f / sprite.pixelsPerUnit();
    Cuts(quad.min.x, quad.max.x, border.left * scale, border.right * scale, xs);
    Cuts(quad.min.y, quad.max.y, border.bottom * scale, border.top * scale, ys);
    const float tw = static_cast<float>(tex->width());
    const float th = static_cast<float>(tex->height());
    us[0] = uv.uMin, us[1] = uv.uMin + border.left / tw, us[2] = uv.uMax - border.right / tw, us[3] = uv.uMax;
    vs[0] = uv.vMax, vs[1] = uv.vMax - border.bottom / th, vs[2] = uv.vMin + border.top / th, vs[3] = uv.vMin;
  } else {
    xs[0] = quad.min.x, xs[3] = quad.max.x;
    ys[0] = quad.min.y, ys[3] = quad.max.y;
    us[0] = uv.uMin, us[3] = uv.uMax;
    vs[0] = uv.vMax, vs[3] = uv.vMin;
    const float area = std::fabs((xs[3] - xs[0]) * xf.a * (ys[3] - ys[0]) * xf.d);
    if (view && view->width() > 0 && view->height() > 0 && xf.b == 0 && xf.c == 0 && !quad.flipX && !quad.flipY &&
        area > kCutArea * view->width() * view->height()) {
      // Cut in texels, so the texels kept sit exactly where they were.
      const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
      float u0 = us[0] * tw, u1 = us[3] * tw, v0 = vs[0] * th, v1 = vs[3] * th;
      CutAxis(xs[0], xs[3], u0, u1, xf.tx, xf.a, view->xMin, view->xMax);
      CutAxis(ys[0], ys[3], v0, v1, xf.ty, xf.d, view->yMin, view->yMax);
      us[0] = u0 / tw, us[3] = u1 / tw, vs[0] = v0 / th, vs[3] = v1 / th;
    }
  }
  // A flip mirrors the picture inside the rectangle, borders included.
  auto mirror = [](float* p, float lo, float hi, bool on) {
    if (on)
      for (int i = 0; i < 4; ++i) p[i] = lo + hi - p[i];
  };
  mirror(xs, quad.min.x, quad.max.x, quad.flipX);
  mirror(ys, quad.min.y, quad.max.y, quad.flipY);

  static constexpr int kAll[4] = {0, 1, 2, 3};
  static constexpr int kOuter[2] = {0, 3};
  const int* lines = sliced ? kAll : kOuter;
  const int n = sliced ? 4 : 2;
  const int base = static_cast<int>(out.vertices.size());
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      out.AddVertex(xf.Apply({xs[lines[i]], ys[lines[j]]}), quad.color, {us[lines[i]], vs[lines[j]]});
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const int a = base + j * n + i;
      out.AddQuad(a, a + 1, a + 1 + n, a + n);
    }
}

}  // namespace engine
