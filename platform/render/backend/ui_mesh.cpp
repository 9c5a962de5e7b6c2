#include "platform/render/backend/ui_mesh.h"

#include <cmath>

#include "platform/render/sprite.h"
#include "platform/render/sprite_mesh.h"
#include "platform/render/texture2d.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Where texture coordinates lie over the drawn rectangle: the picture's
// top-left corner at the rectangle's top-left (local y runs up, v down).
struct UvMap {
  Rect rect;
  UvRect uv;
  Vector2 At(Vector2 p) const {
    const float fx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    const float fy = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.uMin + fx * (uv.uMax - uv.uMin), uv.vMax - fy * (uv.vMax - uv.vMin)};
  }
};

// A convex (or centre-star-shaped) polygon as a fan from its first point.
void AppendFan(DrawMesh& out, const Vector2* points, int count, const UvMap& map, const Affine2D& xf, Color color) {
  if (count < 3) return;
  const int base = static_cast<int>(out.vertices.size());
  for (int i = 0; i < count; ++i) out.AddVertex(xf.Apply(points[i]), color, map.At(points[i]));
  for (int i = 1; i + 1 < count; ++i) out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
}

void AppendRect(DrawMesh& out, const Rect& r, const UvMap& map, const Affine2D& xf, Color color) {
  const Vector2 pts[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  AppendFan(out, pts, 4, map, xf, color);
}

// The ray from the centre at `degrees` meets the [-1, 1] square here.
Vector2 SquarePoint(float degrees) {
  const float r = degrees * kPi / 180.0f;
  const float cs = std::cos(r), sn = std::sin(r);
  const float m = std::max(std::fabs(cs), std::fabs(sn));
  return {cs / m, sn / m};
}

// A pie of the rectangle, swept from the fill origin by amount * 360 degrees.
// Angles are taken in the rectangle stretched to a square, so half a fill is
// exactly half of a wide gauge too.
void AppendRadial(DrawMesh& out, const Image& image, const Rect& r, const UvMap& map, const Affine2D& xf, Color color) {
  static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  const int origin = image.fillOrigin();
  const float start = kOriginAngle[origin >= 0 && origin < 4 ? origin : 0];
  const float dir = image.fillClockwise() ? -1.0f : 1.0f;
  const float sweep = image.fillAmount() * 360.0f;
  const Vector2 c = r.center();
  const Vector2 half{r.width * 0.5f, r.height * 0.5f};
  auto local = [&](float s) {
    const Vector2 q = SquarePoint(start + dir * s);
    return Vector2{c.x + q.x * half.x, c.y + q.y * half.y};
  };
  // Origins sit at edge midpoints, so the square's corners come 45, 135, 225
  // and 315 degrees into the sweep.
  Vector2 pts[7];
  int n = 0;
  pts[n++] = c;
  pts[n++] = local(0);
  for (float corner = 45; corner < sweep; corner += 90) pts[n++] = local(corner);
  pts[n++] = local(sweep);
  AppendFan(out, pts, n, map, xf, color);
}

void AppendFilled(DrawMesh& out, const Image& image, const Rect& r, const UvMap& map, const Affine2D& xf, Color color) {
  const float amount = image.fillAmount();
  if (amount <= 0) return;
  Rect part = r;
  switch (image.fillMethod()) {
    case Image::FillMethod::Horizontal:
      part.width = r.width * amount;
      if (image.fillOrigin() == Image::kOriginRight) part.x = r.xMax() - part.width;
      break;
    case Image::FillMethod::Vertical:
      part.height = r.height * amount;
      if (image.fillOrigin() == Image::kOriginTop) part.y = r.yMax() - part.height;
      break;
    case Image::FillMethod::Radial360:
      AppendRadial(out, image, r, map, xf, color);
      return;
  }
  AppendRect(out, part, map, xf, color);
}

bool Drawable(const Sprite* sprite) {
  if (!sprite) return false;
  const Texture2D* t = sprite->texture().get();
  return t && t->width() > 0 && t->height() > 0 && sprite->rect().width > 0 && sprite->rect().height > 0;
}

}  // namespace

Affine2D WidgetToPixels(const RectFrame& frame, const CanvasMapping& m) {
  const Affine2& t = frame.toCanvas;
  const float s = m.scale;
  return {s * t.a, -s * t.b, s * t.c, -s * t.d, s * t.tx + m.offset.x, -s * t.ty + m.offset.y + m.reference.y * s};
}

Rect FitAspect(const Rect& rect, float aspect) {
  if (!(aspect > 0) || rect.width == 0 || rect.height == 0) return rect;
  Rect r = rect;
  // The rectangle space has the pivot at its origin, so -x / width is the pivot.
  const float px = -rect.x / rect.width, py = -rect.y / rect.height;
  const float w = std::fabs(rect.width), h = std::fabs(rect.height);
  if (w / h > aspect) {
    r.width = std::copysign(h * aspect, rect.width);
    r.x = rect.x + (rect.width - r.width) * px;
  } else {
    r.height = std::copysign(w / aspect, rect.height);
    r.y = rect.y + (rect.height - r.height) * py;
  }
  return r;
}

void AppendImage(DrawMesh& out, const Image& image, const Rect& rect, const Affine2D& xf, Color color) {
  const Sprite* sprite = image.sprite().get();
  if (!Drawable(sprite)) sprite = nullptr;
  Rect r = rect;
  if (sprite && image.preserveAspect())
    r = FitAspect(rect, static_cast<float>(sprite->rect().width) / static_cast<float>(sprite->rect().height));
  if (r.width == 0 || r.height == 0) return;

  UvMap map{r, {}};
  if (sprite) {
    out.texture = sprite->texture().get();
    map.uv = sprite->uv();
  }
  if (image.type() == Image::Type::Filled) {
    AppendFilled(out, image, r, map, xf, color);
    return;
  }
  if (!sprite) {
    AppendRect(out, r, map, xf, color);
    return;
  }
  SpriteQuad quad;
  quad.min = r.min();
  quad.max = r.max();
  quad.color = color;
  quad.sliced = !sprite->border().empty();
  // A border pixel is one canvas unit for a sprite of the default density.
  quad.unitsPerPixel = Sprite::kDefaultPixelsPerUnit / sprite->pixelsPerUnit();
  AppendSprite(out, *sprite, quad, xf);
}

void AppendRawImage(DrawMesh& out, const RawImage& image, const Rect& rect, const Affine2D& xf, Color color) {
  if (rect.width == 0 || rect.height == 0) return;
  const Texture2D* t = image.texture().get();
  UvMap map{rect, {}};
  if (t && t->width() > 0 && t->height() > 0) {
    out.texture = t;
    const Rect uv = image.uvRect();
    map.uv = {uv.xMin(), 1 - uv.yMax(), uv.xMax(), 1 - uv.yMin()};
  }
  AppendRect(out, rect, map, xf, color);
}

void AppendTextQuad(DrawMesh& out, const Rect& rect, TextAnchor alignment, Vector2 size, const Affine2D& xf,
                    Color color) {
  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
  float left = rect.xMin();
  if (column == 1) left = rect.center().x - size.x * 0.5f;
  if (column == 2) left = rect.xMax() - size.x;
  float top = rect.yMax();
  if (row == 1) top = rect.center().y + size.y * 0.5f;
  if (row == 2) top = rect.yMin() + size.y;

  Vector2 p[4] = {xf.Apply({left, top}), xf.Apply({left + size.x, top}), xf.Apply({left + size.x, top - size.y}),
                  xf.Apply({left, top - size.y})};
  if (xf.b == 0 && xf.c == 0) {
    const Vector2 snap{std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y};
    for (Vector2& v : p) v = v + snap;
  }
  const int base = static_cast<int>(out.vertices.size());
  out.AddVertex(p[0], color, {0, 0});
  out.AddVertex(p[1], color, {1, 0});
  out.AddVertex(p[2], color, {1, 1});
  out.AddVertex(p[3], color, {0, 1});
  out.AddQuad(base, base + 1, base + 2, base + 3);
}

}  // namespace engine
