/*
 * Turns an outline or a terrain line into an indexed triangle mesh once, then maps its vertices to
 * the world on each BuildMesh. SetPoints triangulates an arbitrary outline, while SetArea builds a
 * strip of quads and can share long ones through a small list common to all renderers. A mesh is
 * filled completely before it becomes const and shared, so renderers can hold the same one.
 * Colours belong to the renderer, not the mesh, and have to be set after the points they match.
 */
#include "platform/render/shape_renderer.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/run_value.h"
#include "platform/render/mesh_chunks.h"
#include "platform/render/triangulate.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The last two long areas are kept (a level and the one before);
// below this many points one is quick to cut.
constexpr size_t kKeptMeshes = 2;
constexpr size_t kKeptFromPoints = 2 * kChunkTriangles;

}  // namespace

// One shared mesh without points stands for "nothing set", so mesh_ can be dereferenced without a
// null check. It is never freed, which keeps the returned reference valid during program exit.
const std::shared_ptr<const ShapeRenderer::Mesh>& ShapeRenderer::Empty() {
  static const auto* empty = new std::shared_ptr<const Mesh>(std::make_shared<Mesh>());
  return *empty;
}

// Ordered from most to least recently used; SetArea maintains that order and drops entries from
// the back.
std::vector<std::shared_ptr<const ShapeRenderer::Mesh>>& ShapeRenderer::Kept() {
  static RunValue<std::vector<std::shared_ptr<const Mesh>>> kept;
  return kept.get();
}

// The y of the odd points needs no check: SetArea gave them all the baseline, which is compared
// first. A line of 3 points can only match a mesh of 6.
bool ShapeRenderer::Mesh::IsArea(const std::vector<Vector2>& top, float baseline) const {
  if (!area || bottom != baseline || points.size() != top.size() * 2) return false;
  for (size_t i = 0; i < top.size(); ++i)
    if (!(points[2 * i] == top[i]) || points[2 * i + 1].x != top[i].x) return false;
  return true;
}

bool ShapeRenderer::SetPoints(std::vector<Vector2> outline) {
  auto mesh = std::make_shared<Mesh>();
  mesh->points = std::move(outline);
  const std::vector<Vector2>& points = mesh->points;
  // Colours survive a new outline of the same length and then apply to the new points by index.
  if (!vertexColors_.empty() && vertexColors_.size() != points.size()) vertexColors_.clear();
  const bool simple = Triangulate(points, mesh->triangles);
  mesh->chunks = ChunkTriangles(points, mesh->triangles);
  if (!simple && points.size() >= 3)
    Debug::LogWarning("ShapeRenderer on '" + gameObject().name() + "': outline of " + std::to_string(points.size()) +
                      " points is not a simple polygon");
  // Starts at the first point because growing a zero box would always pull the local origin into
  // the bounds.
  mesh->localBounds = points.empty() ? WorldRect{} : WorldRect::Around(points.front());
  for (const Vector2& p : points) mesh->localBounds.Encapsulate(p);
  mesh_ = std::move(mesh);
  return simple;
}

bool ShapeRenderer::SetArea(const std::vector<Vector2>& top, float bottom) {
  vertexColors_.clear();
  // Cleared before the length check, so a line that is too short removes the previous shape
  // instead of leaving it on screen.
  mesh_ = Empty();
  if (top.size() < 2) return false;
  // A long area is kept for whoever sets the same one next; comparing the
  // line costs far less than cutting and chunking it again.
  const bool keep = top.size() > kKeptFromPoints;
  auto& kept = Kept();
  if (keep) {
    for (size_t i = 0; i < kept.size(); ++i) {
      if (!kept[i]->IsArea(top, bottom)) continue;
      mesh_ = kept[i];
      // Moves entry i to the front and those before it back by one: a hit at i = 1 turns [A, B]
      // into [B, A], leaving A as the next to be dropped.
      std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                  kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return true;
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->area = true;
  mesh->bottom = bottom;
  // Vertex 2i is the line's point i, vertex 2i+1 the baseline under it.
  std::vector<Vector2>& points = mesh->points;
  points.reserve(top.size() * 2);
  for (const Vector2& p : top) {
    points.push_back(p);
    points.push_back({p.x, bottom});
  }
  std::vector<int>& triangles = mesh->triangles;
  triangles.reserve((top.size() - 1) * 6);
  for (int i = 0; i + 1 < static_cast<int>(top.size()); ++i) {
    const int t0 = 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
    // For i = 1 the corners are 2, 3, 4, 5 and the triangles 2-3-5 and 2-5-4, both
    // counter-clockwise when x increases and the baseline lies below.
    triangles.insert(triangles.end(), {t0, b0, b1, t0, b1, t1});
  }
  mesh->chunks = ChunkTriangles(points, triangles);
  mesh->localBounds = WorldRect::Around(points.front());
  for (const Vector2& p : points) mesh->localBounds.Encapsulate(p);
  mesh_ = mesh;
  if (keep) {
    // mesh_ already holds its own reference, so the local one can be moved; dropping an entry
    // likewise leaves it alive for renderers still using it.
    kept.insert(kept.begin(), std::move(mesh));
    if (kept.size() > kKeptMeshes) kept.pop_back();
  }
  return true;
}

void ShapeRenderer::SetVertexColors(std::vector<Color> colors) {
  const std::vector<Vector2>& points = mesh_->points;
  if (colors.size() != points.size()) {
    Debug::LogWarning("ShapeRenderer on '" + gameObject().name() + "': " + std::to_string(colors.size()) +
                      " vertex colours for " + std::to_string(points.size()) + " points; ignored");
    return;
  }
  vertexColors_ = std::move(colors);
}

void ShapeRenderer::BuildMesh(DrawMesh& out, const DrawView& view) const {
  const Mesh& mesh = *mesh_;
  if (mesh.triangles.empty()) return;
  const std::vector<Vector2>& points = mesh.points;
  const Affine2D xf = Affine2D::Of(transform());
  // Meshes with triangles have points, so an empty colour list never matches here and the single
  // colour is used.
  const bool perVertex = vertexColors_.size() == points.size();
  WorldRect box;
  if (!mesh.chunks.empty() && CullBox(view.rect, box)) {
    AppendVisibleChunks(out, mesh.chunks, mesh.triangles, points.size(), xf, box, [&](int i) {
      out.AddVertex(xf.Apply(points[static_cast<size_t>(i)]),
                    perVertex ? Multiply(vertexColors_[static_cast<size_t>(i)], color_) : color_);
    });
    return;
  }
  // Indices count from the mesh's own first vertex, so with 10 vertices already in the output,
  // index 3 becomes 13.
  const int base = static_cast<int>(out.vertices.size());
  for (size_t i = 0; i < points.size(); ++i)
    out.AddVertex(xf.Apply(points[i]), perVertex ? Multiply(vertexColors_[i], color_) : color_);
  for (int index : mesh.triangles) out.indices.push_back(base + index);
}

bool ShapeRenderer::Bounds(WorldRect& out, const DrawView& /*view*/) const {
  if (mesh_->triangles.empty()) return false;
  // Maps the corners of the local box rather than every point, so a rotated shape may report a box
  // larger than itself.
  out = Transformed(mesh_->localBounds, Affine2D::Of(transform()));
  return true;
}

}  // namespace engine
