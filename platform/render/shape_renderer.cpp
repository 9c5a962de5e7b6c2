#include "platform/render/shape_renderer.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/mesh_chunks.h"
#include "platform/render/triangulate.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

bool ShapeRenderer::SetPoints(std::vector<Vector2> outline) {
  points_ = std::move(outline);
  if (!vertexColors_.empty() && vertexColors_.size() != points_.size()) vertexColors_.clear();
  const bool simple = Triangulate(points_, triangles_);
  chunks_ = ChunkTriangles(points_, triangles_);
  if (!simple && points_.size() >= 3)
    Debug::LogWarning("ShapeRenderer on '" + gameObject().name() + "': outline of " + std::to_string(points_.size()) +
                      " points is not a simple polygon");
  localBounds_ = points_.empty() ? WorldRect{} : WorldRect::Around(points_.front());
  for (const Vector2& p : points_) localBounds_.Encapsulate(p);
  return simple;
}

bool ShapeRenderer::SetArea(const std::vector<Vector2>& top, float bottom) {
  points_.clear();
  triangles_.clear();
  vertexColors_.clear();
  chunks_.clear();
  if (top.size() < 2) return false;
  // Vertex 2i is the line's point i, vertex 2i+1 the baseline under it.
  points_.reserve(top.size() * 2);
  for (const Vector2& p : top) {
    points_.push_back(p);
    points_.push_back({p.x, bottom});
  }
  triangles_.reserve((top.size() - 1) * 6);
  for (int i = 0; i + 1 < static_cast<int>(top.size()); ++i) {
    const int t0 = 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
    triangles_.insert(triangles_.end(), {t0, b0, b1, t0, b1, t1});
  }
  chunks_ = ChunkTriangles(points_, triangles_);
  localBounds_ = WorldRect::Around(points_.front());
  for (const Vector2& p : points_) localBounds_.Encapsulate(p);
  return true;
}

void ShapeRenderer::SetVertexColors(std::vector<Color> colors) {
  if (colors.size() != points_.size()) {
    Debug::LogWarning("ShapeRenderer on '" + gameObject().name() + "': " + std::to_string(colors.size()) +
                      " vertex colours for " + std::to_string(points_.size()) + " points; ignored");
    return;
  }
  vertexColors_ = std::move(colors);
}

void ShapeRenderer::BuildMesh(DrawMesh& out, const DrawView& view) const {
  if (triangles_.empty()) return;
  const Affine2D xf = Affine2D::Of(transform());
  const bool perVertex = vertexColors_.size() == points_.size();
  WorldRect box;
  if (!chunks_.empty() && CullBox(view.rect, box)) {
    AppendVisibleChunks(out, chunks_, triangles_, points_.size(), xf, box, [&](int i) {
      out.AddVertex(xf.Apply(points_[i]), perVertex ? Multiply(vertexColors_[i], color_) : color_);
    });
    return;
  }
  const int base = static_cast<int>(out.vertices.size());
  for (size_t i = 0; i < points_.size(); ++i)
    out.AddVertex(xf.Apply(points_[i]), perVertex ? Multiply(vertexColors_[i], color_) : color_);
  for (int index : triangles_) out.indices.push_back(base + index);
}

bool ShapeRenderer::Bounds(WorldRect& out, const DrawView& /*view*/) const {
  if (triangles_.empty()) return false;
  out = Transformed(localBounds_, Affine2D::Of(transform()));
  return true;
}

}  // namespace engine
