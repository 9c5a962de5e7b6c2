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

}  // namespace

struct GeometryBatch::Buffers {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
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
  const int* indices = kept.data();
  const size_t numIndices = kept.size();
  ++calls_;
  // Opaque colours on an opaque picture (or none) need no blending, which
  // SDL's software renderer does per pixel: copy or fill instead.
  bool faded = false;
  for (size_t i = 0; i < n && !faded; ++i) faded = out[i].color.a != 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (texture) SDL_GetTextureBlendMode(texture, &mode);
  const bool blendTexture = texture && faded && mode == SDL_BLENDMODE_NONE;
  if (blendTexture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (!texture && !faded) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  if (tap_) tap_(renderer, texture, out.data(), count, indices, static_cast<int>(numIndices));
  const bool ok = SDL_RenderGeometry(renderer, texture, out.data(), count, indices, static_cast<int>(numIndices)) == 0;
  if (blendTexture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  if (!texture && !faded) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  return ok;
}

}  // namespace engine
