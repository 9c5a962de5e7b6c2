#include "platform/render/sprite_mesh.h"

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

}  // namespace

void AppendSprite(DrawMesh& out, const Sprite& sprite, const SpriteQuad& quad, const Affine2D& xf) {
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
