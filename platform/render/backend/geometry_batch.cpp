#include "platform/render/backend/geometry_batch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Uint8 Channel(float v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

bool Same(const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x && a.y == b.y; }

// SDL's software renderer blits an upright rectangle as one scaled copy, many
// times faster than its triangle filler, but it only sees a rectangle in two
// triangles that start at the on-screen top-left corner and go clockwise:
// (top-left, top-right, bottom-right), (top-left, bottom-right, bottom-left).
// Puts a quad given as (a, b, c), (a, c, d) in that order; false if the six
// indices are not such a quad.
bool AsScreenRect(const SDL_Vertex* v, const int* in, int* out) {
  if (in[3] != in[0] || in[4] != in[2]) return false;
  const int corners[4] = {in[0], in[1], in[2], in[5]};
  float x0 = v[corners[0]].position.x, x1 = x0, y0 = v[corners[0]].position.y, y1 = y0;
  for (int c : corners) {
    x0 = std::min(x0, v[c].position.x), x1 = std::max(x1, v[c].position.x);
    y0 = std::min(y0, v[c].position.y), y1 = std::max(y1, v[c].position.y);
  }
  if (!(x1 > x0) || !(y1 > y0)) return false;
  int tl = -1, tr = -1, br = -1, bl = -1;
  for (int c : corners) {
    const SDL_FPoint p = v[c].position;
    if (Same(p, {x0, y0}))
      tl = c;
    else if (Same(p, {x1, y0}))
      tr = c;
    else if (Same(p, {x1, y1}))
      br = c;
    else if (Same(p, {x0, y1}))
      bl = c;
    else
      return false;
  }
  if (tl < 0 || tr < 0 || br < 0 || bl < 0) return false;
  const int ordered[6] = {tl, tr, br, tl, br, bl};
  std::copy(ordered, ordered + 6, out);
  return true;
}

// A quad (a, b, c), (a, c, d) on screen with two upright sides and a level
// bottom edge: `below` gets the rectangle under its lower top corner and
// `top` the triangle over it, that corner appended to `v` when it is new.
bool UprightTrapezoid(std::vector<SDL_Vertex>& v, const int* in, SDL_Rect& below, int* top) {
  if (in[3] != in[0] || in[4] != in[2]) return false;
  const int corners[4] = {in[0], in[1], in[2], in[5]};
  float xl = v[corners[0]].position.x, xr = xl;
  for (int c : corners) xl = std::min(xl, v[c].position.x), xr = std::max(xr, v[c].position.x);
  if (!(xr > xl)) return false;
  int left[2], right[2], nl = 0, nr = 0;
  for (int c : corners) {
    const float x = v[c].position.x;
    if (x == xl && nl < 2)
      left[nl++] = c;
    else if (x == xr && nr < 2)
      right[nr++] = c;
    else
      return false;
  }
  if (nl != 2 || nr != 2) return false;
  auto order = [&](int* pair) {
    if (v[pair[0]].position.y > v[pair[1]].position.y) std::swap(pair[0], pair[1]);
  };
  order(left);
  order(right);
  const float yb = v[left[1]].position.y;
  if (v[right[1]].position.y != yb) return false;
  const float yl = v[left[0]].position.y, yr = v[right[0]].position.y;
  if (!(yl < yb) || !(yr < yb) || yl == yr) return false;
  const float ys = std::max(yl, yr);
  below = {static_cast<int>(xl), static_cast<int>(ys), static_cast<int>(xr - xl), static_cast<int>(yb - ys)};
  // The triangle's third corner sits under the higher top corner, at the
  // lower one's height.
  SDL_Vertex corner = v[yl < yr ? left[0] : right[0]];
  corner.position.y = ys;
  v.push_back(corner);
  const int k = static_cast<int>(v.size()) - 1;
  top[0] = left[0];
  top[1] = right[0];
  top[2] = k;
  return true;
}

}  // namespace

struct GeometryBatch::Buffers {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<int> run;
  std::vector<SDL_Rect> rects;
};

GeometryBatch::GeometryBatch() : buffers_(new Buffers) {}
GeometryBatch::~GeometryBatch() { delete buffers_; }

bool GeometryBatch::Draw(SDL_Renderer* renderer, SDL_Texture* texture, const DrawMesh& mesh, const Affine2D& toPixels) {
  const size_t n = mesh.vertices.size();
  if (n == 0 || mesh.indices.size() < 3) return false;
  auto& out = buffers_->vertices;
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const DrawVertex& v = mesh.vertices[i];
    const Vector2 p = toPixels.Apply(v.position);
    // Whole pixels: SDL's software rasteriser leaves hairline gaps between
    // triangles that share an edge at fractional positions (seams through the
    // ground and the grass), and none at whole ones.
    out[i].position = {std::round(p.x), std::round(p.y)};
    out[i].color = {Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)};
    out[i].tex_coord = {v.uv.x, v.uv.y};
  }
  // Drawables build their own indices; one bad triple must not take the
  // whole mesh (SDL refuses the call) or read past the vertices.
  const int count = static_cast<int>(n);
  const size_t given = mesh.indices.size() - mesh.indices.size() % 3;
  auto& kept = buffers_->indices;
  kept.clear();
  for (size_t t = 0; t + 2 < given; t += 3) {
    const int a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    kept.insert(kept.end(), {a, b, c});
  }
  if (kept.empty()) return false;
  for (size_t t = 0; t + 5 < kept.size(); t += 6) {
    int rect[6];
    if (AsScreenRect(out.data(), kept.data() + t, rect)) std::copy(rect, rect + 6, kept.data() + t);
  }
  ++calls_;
  // Opaque colours on an opaque picture (or none) need no blending, which
  // SDL's software renderer does per pixel: copy or fill instead.
  bool faded = false;
  for (size_t i = 0; i < n && !faded; ++i) faded = out[i].color.a != 255;
  if (!texture) return DrawFlat(renderer, faded);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  const bool blendTexture = faded && mode == SDL_BLENDMODE_NONE;
  if (blendTexture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const bool ok = Submit(renderer, texture, kept.data(), kept.size());
  if (blendTexture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  return ok;
}

bool GeometryBatch::Submit(SDL_Renderer* renderer, SDL_Texture* texture, const int* indices, size_t count) {
  if (count == 0) return true;
  auto& out = buffers_->vertices;
  const int n = static_cast<int>(out.size());
  if (tap_) tap_(renderer, texture, out.data(), n, indices, static_cast<int>(count), nullptr, 0);
  return SDL_RenderGeometry(renderer, texture, out.data(), n, indices, static_cast<int>(count)) == 0;
}

bool GeometryBatch::FillRects(SDL_Renderer* renderer, SDL_Color color) {
  auto& rects = buffers_->rects;
  if (rects.empty()) return true;
  SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
  SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (tap_) tap_(renderer, nullptr, nullptr, 0, nullptr, 0, rects.data(), static_cast<int>(rects.size()));
  const bool ok = SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size())) == 0;
  rects.clear();
  return ok;
}

// Untextured triangles. SDL's software renderer fills triangles pixel by
// pixel but rectangles at the speed of memory, so every flat-coloured quad
// that is an upright rectangle is filled as one, and one that is upright with
// a level bottom and a sloped top (the ground under the road) as a rectangle
// and the small triangle above it; the rest go as triangles, all in the
// mesh's order.
bool GeometryBatch::DrawFlat(SDL_Renderer* renderer, bool faded) {
  auto& out = buffers_->vertices;
  auto& kept = buffers_->indices;
  auto& run = buffers_->run;
  auto& rects = buffers_->rects;
  run.clear();
  rects.clear();
  SDL_Color fill{};
  bool ok = true;
  SDL_SetRenderDrawBlendMode(renderer, faded ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  auto flushRun = [&] {
    if (run.empty()) return;
    ok = Submit(renderer, nullptr, run.data(), run.size()) && ok;
    run.clear();
  };
  auto addRect = [&](SDL_Color c, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    flushRun();
    if (!rects.empty() && (c.r != fill.r || c.g != fill.g || c.b != fill.b || c.a != fill.a))
      ok = FillRects(renderer, fill) && ok;
    fill = c;
    rects.push_back(r);
  };
  auto flushRects = [&] {
    if (rects.empty()) return;
    ok = FillRects(renderer, fill) && ok;
    SDL_SetRenderDrawBlendMode(renderer, faded ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  };
  size_t t = 0;
  for (; t + 5 < kept.size(); t += 6) {
    const int* q = kept.data() + t;
    const SDL_Color c = out[q[0]].color;
    bool flat = true;
    for (int k : {q[1], q[2], q[5]}) {
      const SDL_Color o = out[k].color;
      flat = flat && o.r == c.r && o.g == c.g && o.b == c.b && o.a == c.a;
    }
    int rect[6];
    if (flat && AsScreenRect(out.data(), q, rect)) {
      const SDL_FPoint tl = out[rect[0]].position, br = out[rect[2]].position;
      addRect(c, {static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x - tl.x),
                  static_cast<int>(br.y - tl.y)});
      continue;
    }
    SDL_Rect below{};
    int top[3];
    if (flat && c.a == 255 && UprightTrapezoid(out, q, below, top)) {
      addRect(c, below);
      flushRects();
      run.insert(run.end(), top, top + 3);
      continue;
    }
    flushRects();
    run.insert(run.end(), q, q + 6);
  }
  flushRects();
  run.insert(run.end(), kept.begin() + static_cast<std::ptrdiff_t>(t), kept.end());
  flushRun();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  return ok;
}

}  // namespace engine
