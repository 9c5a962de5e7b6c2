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

// A cut picture showing at most this many texels, each more than a
// kCellFraction of the view across, is drawn as one flat quad per texel
// clipped to the view (a stretched sky shows a handful of them).
constexpr int kMaxCells = 64;
constexpr float kCellFraction = 1.0f / 16;

// k / size as a texture coordinate that SDL's float-to-texel truncation
// takes back to texel k exactly.
float TexelCoord(float k, float size) {
  float c = k / size;
  for (int i = 0; i < 4 && static_cast<int>(c * size) < static_cast<int>(k); ++i) c = std::nextafter(c, 2.0f);
  return c;
}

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
    WorldRect box = WorldRect::Around(xf.Apply({xs[0], ys[0]}));
    box.Encapsulate(xf.Apply({xs[3], ys[3]}));
    // SDL's software renderer scales a copy that reaches past the screen
    // through a temporary picture of its whole size, so a picture crossing
    // the view's edge is cut to the texels inside it.
    const bool crosses =
        view && view->width() > 0 && view->height() > 0 && box.Overlaps(*view) &&
        (box.xMin < view->xMin || box.yMin < view->yMin || box.xMax > view->xMax || box.yMax > view->yMax);
    if (crosses && xf.b == 0 && xf.c == 0 && xf.a != 0 && xf.d != 0 && !quad.flipX && !quad.flipY) {
      const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
      float u0 = us[0] * tw, u1 = us[3] * tw, v0 = vs[0] * th, v1 = vs[3] * th;
      CutAxis(xs[0], xs[3], u0, u1, xf.tx, xf.a, view->xMin, view->xMax);
      CutAxis(ys[0], ys[3], v0, v1, xf.ty, xf.d, view->yMin, view->yMax);
      const int cu = static_cast<int>(std::lround(std::fabs(u1 - u0))),
                cv = static_cast<int>(std::lround(std::fabs(v1 - v0)));
      const float texelW = std::fabs((xs[3] - xs[0]) * xf.a) / static_cast<float>(std::max(cu, 1));
      const float texelH = std::fabs((ys[3] - ys[0]) * xf.d) / static_cast<float>(std::max(cv, 1));
      if (xf.a > 0 && xf.d > 0 && cu >= 1 && cv >= 1 && cu * cv <= kMaxCells &&
          texelW > view->width() * kCellFraction && texelH > view->height() * kCellFraction) {
        // One flat quad per texel, clipped to the view, in the texel's colour:
        // what nearest sampling shows there, and a plain fill for the renderer.
        out.texture = nullptr;
        for (int j = 0; j < cv; ++j)
          for (int i = 0; i < cu; ++i) {
            const float fx0 = static_cast<float>(i) / static_cast<float>(cu),
                        fx1 = static_cast<float>(i + 1) / static_cast<float>(cu);
            const float fy0 = static_cast<float>(j) / static_cast<float>(cv),
                        fy1 = static_cast<float>(j + 1) / static_cast<float>(cv);
            WorldRect cell =
                WorldRect::Around(xf.Apply({xs[0] + (xs[3] - xs[0]) * fx0, ys[0] + (ys[3] - ys[0]) * fy0}));
            cell.Encapsulate(xf.Apply({xs[0] + (xs[3] - xs[0]) * fx1, ys[0] + (ys[3] - ys[0]) * fy1}));
            cell = {std::max(cell.xMin, view->xMin), std::max(cell.yMin, view->yMin), std::min(cell.xMax, view->xMax),
                    std::min(cell.yMax, view->yMax)};
            if (!(cell.xMax > cell.xMin) || !(cell.yMax > cell.yMin)) continue;
            const int ku = static_cast<int>(std::min(u0, u1)) + (u0 < u1 ? i : cu - 1 - i);
            const int kv = static_cast<int>(std::min(v0, v1)) + (v0 < v1 ? j : cv - 1 - j);
            const Color t = tex->GetPixel(ku, kv);
            const Color c{t.r * quad.color.r, t.g * quad.color.g, t.b * quad.color.b, t.a * quad.color.a};
            const int a = out.AddVertex({cell.xMin, cell.yMin}, c);
            out.AddVertex({cell.xMax, cell.yMin}, c);
            out.AddVertex({cell.xMax, cell.yMax}, c);
            out.AddVertex({cell.xMin, cell.yMax}, c);
            out.AddQuad(a, a + 1, a + 2, a + 3);
          }
        return;
      }
      us[0] = TexelCoord(u0, tw), us[3] = TexelCoord(u1, tw), vs[0] = TexelCoord(v0, th), vs[3] = TexelCoord(v1, th);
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
