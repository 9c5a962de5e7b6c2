#include "platform/render/backend/geometry_batch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/backend/texture_cache.h"
#include "platform/render/texture2d.h"

namespace engine {
namespace {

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

// Rectangles of one colour side by side on the same rows as one wider
// rectangle (the cells of a sky band). SDL's fill is much faster on whole
// rows than on many narrow pieces of them. Only rectangles that touch are
// joined, never ones that overlap, so a blended colour lands as before.
void JoinSideBySide(std::vector<SDL_Rect>& rects) {
  if (rects.size() < 2) return;
  std::sort(rects.begin(), rects.end(), [](const SDL_Rect& a, const SDL_Rect& b) {
    if (a.y != b.y) return a.y < b.y;
    if (a.h != b.h) return a.h < b.h;
    return a.x < b.x;
  });
  size_t kept = 0;
  for (size_t i = 1; i < rects.size(); ++i) {
    SDL_Rect& last = rects[kept];
    const SDL_Rect& r = rects[i];
    if (r.y == last.y && r.h == last.h && r.x == last.x + last.w)
      last.w += r.w;
    else
      rects[++kept] = r;
  }
  rects.resize(kept + 1);
}

// The same pixels as `rects` (one opaque colour, so overlaps and order do not
// matter) as horizontal bands: the columns of the ground under a hilly road
// become a few wide rows, which SDL fills far faster than tall narrow ones.
void AsBands(std::vector<SDL_Rect>& rects, std::vector<int>& edges, std::vector<SDL_Rect>& scratch) {
  constexpr size_t kMostRects = 512;  // beyond this, leave them as they are
  if (rects.size() < 2 || rects.size() > kMostRects) return;
  edges.clear();
  for (const SDL_Rect& r : rects) edges.insert(edges.end(), {r.y, r.y + r.h});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::sort(rects.begin(), rects.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
  scratch.clear();
  size_t bandStart = 0;  // the rows of the band before this one in `scratch`
  for (size_t k = 0; k + 1 < edges.size(); ++k) {
    const int y0 = edges[k], y1 = edges[k + 1];
    const size_t first = scratch.size();
    for (const SDL_Rect& r : rects) {
      if (r.y > y0 || r.y + r.h < y1) continue;
      if (scratch.size() > first && r.x <= scratch.back().x + scratch.back().w)
        scratch.back().w = std::max(scratch.back().w, r.x + r.w - scratch.back().x);
      else
        scratch.push_back({r.x, y0, r.w, y1 - y0});
    }
    // Rows covered the same way as the band above: make that one taller.
    const size_t n = scratch.size() - first;
    bool same = first - bandStart == n && n > 0 && scratch[bandStart].y + scratch[bandStart].h == y0;
    for (size_t i = 0; same && i < n; ++i)
      same = scratch[bandStart + i].x == scratch[first + i].x && scratch[bandStart + i].w == scratch[first + i].w;
    if (same) {
      for (size_t i = 0; i < n; ++i) scratch[bandStart + i].h += y1 - y0;
      scratch.resize(first);
    } else if (n > 0) {
      bandStart = first;
    }
  }
  rects.swap(scratch);
}

}  // namespace

struct GeometryBatch::Buffers {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<int> run;
  std::vector<SDL_Rect> rects;
  std::vector<char> upright;  // per quad of `indices`: in SDL's rectangle order
  std::vector<int> edges;
  std::vector<SDL_Rect> scratch;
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
    out[i].color = {ColorChannel(v.color.r), ColorChannel(v.color.g), ColorChannel(v.color.b), ColorChannel(v.color.a)};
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
  auto& upright = buffers_->upright;
  upright.assign(kept.size() / 6, 0);
  for (size_t t = 0; t + 5 < kept.size(); t += 6) {
    int rect[6];
    if (AsScreenRect(out.data(), kept.data() + t, rect)) {
      std::copy(rect, rect + 6, kept.data() + t);
      upright[t / 6] = 1;
    }
  }
  ++calls_;
  // Opaque colours need no blending: copy or fill instead.
  bool faded = false;
  for (size_t i = 0; i < n && !faded; ++i) faded = out[i].color.a != 255;
  if (!texture) return DrawFlat(renderer, faded);
  return DrawTextured(renderer, texture, scaled_ ? mesh.texture : nullptr);
}

// Textured triangles in one call, but for the upright quads that have a copy
// at their drawn size: those go one by one (in order) from that copy.
bool GeometryBatch::DrawTextured(SDL_Renderer* renderer, SDL_Texture* texture, const Texture2D* source) {
  auto& out = buffers_->vertices;
  auto& kept = buffers_->indices;
  auto& run = buffers_->run;
  const auto& upright = buffers_->upright;
  bool ok = true;
  auto blended = [](SDL_Texture* t, bool faded) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(t, &mode);
    // Opaque colours on an opaque picture need no blending, which SDL's
    // software renderer does per pixel; a fading colour does.
    const bool swap = faded && mode == SDL_BLENDMODE_NONE;
    if (swap) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return swap;
  };
  auto flushRun = [&](const int* indices, size_t count) {
    if (count == 0) return;
    bool faded = false;
    for (size_t i = 0; i < count && !faded; ++i) faded = out[static_cast<size_t>(indices[i])].color.a != 255;
    const bool swap = blended(texture, faded);
    ok = Submit(renderer, texture, indices, count) && ok;
    if (swap) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  };
  if (!source) {
    flushRun(kept.data(), kept.size());
    return ok;
  }
  const float tw = static_cast<float>(source->width()), th = static_cast<float>(source->height());
  constexpr float kFar = 1e8f;  // pixel positions past this stay as they are (and out of int)
  run.clear();
  size_t t = 0;
  for (; t + 5 < kept.size(); t += 6) {
    const int* q = kept.data() + t;
    SDL_Texture* copy = nullptr;
    const SDL_Vertex &tl = out[static_cast<size_t>(q[0])], &tr = out[static_cast<size_t>(q[1])],
                     &br = out[static_cast<size_t>(q[2])], &bl = out[static_cast<size_t>(q[5])];
    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    if (upright[t / 6] && same(tl.color, tr.color) && same(tl.color, br.color) && same(tl.color, bl.color) &&
        tl.tex_coord.x == bl.tex_coord.x && tr.tex_coord.x == br.tex_coord.x && tl.tex_coord.y == tr.tex_coord.y &&
        bl.tex_coord.y == br.tex_coord.y && tl.tex_coord.x >= 0 && br.tex_coord.x <= 1 && tl.tex_coord.y >= 0 &&
        br.tex_coord.y <= 1 && std::fabs(tl.position.x) < kFar && std::fabs(tl.position.y) < kFar &&
        std::fabs(br.position.x) < kFar && std::fabs(br.position.y) < kFar) {
      // The texels SDL would copy (it truncates), and the pixels they cover.
      const int x0 = static_cast<int>(tl.tex_coord.x * tw), x1 = static_cast<int>(br.tex_coord.x * tw);
      const int y0 = static_cast<int>(tl.tex_coord.y * th), y1 = static_cast<int>(br.tex_coord.y * th);
      const int w = static_cast<int>(br.position.x - tl.position.x),
                h = static_cast<int>(br.position.y - tl.position.y);
      if (x1 > x0 && y1 > y0 && (x1 - x0 != w || y1 - y0 != h))
        copy = scaled_->Scaled(*source, {x0, y0, x1 - x0, y1 - y0}, w, h, tl.color);
    }
    if (!copy) {
      run.insert(run.end(), q, q + 6);
      continue;
    }
    flushRun(run.data(), run.size());
    run.clear();
    // The copy carries the tint; only a fade is left to the vertices.
    SDL_Vertex quad[4] = {tl, tr, br, bl};
    quad[0].tex_coord = {0, 0}, quad[1].tex_coord = {1, 0}, quad[2].tex_coord = {1, 1}, quad[3].tex_coord = {0, 1};
    for (SDL_Vertex& v : quad) v.color = {255, 255, 255, tl.color.a};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    const bool swap = blended(copy, tl.color.a != 255);
    ok = SubmitVertices(renderer, copy, quad, 4, kQuad, 6) && ok;
    if (swap) SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
  }
  run.insert(run.end(), kept.begin() + static_cast<std::ptrdiff_t>(t), kept.end());
  flushRun(run.data(), run.size());
  return ok;
}

bool GeometryBatch::Submit(SDL_Renderer* renderer, SDL_Texture* texture, const int* indices, size_t count) {
  auto& out = buffers_->vertices;
  return SubmitVertices(renderer, texture, out.data(), static_cast<int>(out.size()), indices, count);
}

bool GeometryBatch::SubmitVertices(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int n,
                                   const int* indices, size_t count) {
  if (count == 0) return true;
  if (tap_) tap_(renderer, texture, vertices, n, indices, static_cast<int>(count), nullptr, 0);
  return SDL_RenderGeometry(renderer, texture, vertices, n, indices, static_cast<int>(count)) == 0;
}

bool GeometryBatch::FillRects(SDL_Renderer* renderer, SDL_Color color) {
  auto& rects = buffers_->rects;
  if (rects.empty()) return true;
  JoinSideBySide(rects);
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
// mesh's order. A mesh all of one opaque colour looks the same drawn in any
// order: its rectangles go as one set of bands and its triangles in one call.
bool GeometryBatch::DrawFlat(SDL_Renderer* renderer, bool faded) {
  auto& out = buffers_->vertices;
  auto& kept = buffers_->indices;
  auto& run = buffers_->run;
  auto& rects = buffers_->rects;
  run.clear();
  rects.clear();
  SDL_Color fill{};
  bool ok = true;
  bool anyOrder = !faded;
  if (anyOrder) {
    const SDL_Color c = out[static_cast<size_t>(kept[0])].color;
    for (size_t i = 1; i < kept.size() && anyOrder; ++i) {
      const SDL_Color o = out[static_cast<size_t>(kept[i])].color;
      anyOrder = o.r == c.r && o.g == c.g && o.b == c.b && o.a == c.a;
    }
  }
  SDL_SetRenderDrawBlendMode(renderer, faded ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  if (anyOrder) {
    for (size_t t = 0; t + 5 < kept.size(); t += 6) {
      const int* q = kept.data() + t;
      int rect[6];
      SDL_Rect below{};
      int top[3];
      if (AsScreenRect(out.data(), q, rect)) {
        const SDL_FPoint tl = out[static_cast<size_t>(rect[0])].position,
                         br = out[static_cast<size_t>(rect[2])].position;
        rects.push_back({static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x - tl.x),
                         static_cast<int>(br.y - tl.y)});
      } else if (UprightTrapezoid(out, q, below, top)) {
        if (below.w > 0 && below.h > 0) rects.push_back(below);
        run.insert(run.end(), top, top + 3);
      } else {
        run.insert(run.end(), q, q + 6);
      }
    }
    run.insert(run.end(), kept.begin() + static_cast<std::ptrdiff_t>(kept.size() - kept.size() % 6), kept.end());
    AsBands(rects, buffers_->edges, buffers_->scratch);
    ok = FillRects(renderer, out[static_cast<size_t>(kept[0])].color);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    if (!run.empty()) ok = Submit(renderer, nullptr, run.data(), run.size()) && ok;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return ok;
  }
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
