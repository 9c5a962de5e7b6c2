#include "platform/render/backend/geometry_batch.h"

#include <SDL.h>

#include <cmath>

namespace engine {
namespace {

Uint8 Channel(float v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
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
  const int* indices = mesh.indices.data();
  size_t numIndices = mesh.indices.size() - mesh.indices.size() % 3;
  bool clean = true;
  for (size_t i = 0; i < numIndices && clean; ++i) clean = indices[i] >= 0 && indices[i] < count;
  if (!clean) {
    auto& kept = buffers_->indices;
    kept.clear();
    for (size_t t = 0; t + 2 < numIndices; t += 3) {
      const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
      kept.insert(kept.end(), {a, b, c});
    }
    indices = kept.data();
    numIndices = kept.size();
    if (numIndices == 0) return false;
  }
  ++calls_;
  return SDL_RenderGeometry(renderer, texture, out.data(), count, indices, static_cast<int>(numIndices)) == 0;
}

}  // namespace engine
