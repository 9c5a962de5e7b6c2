#pragma once
// A filled polygon in local coordinates (terrain hills, ground, simple
// backgrounds), concave allowed. The outline is triangulated once, when it is
// set, and only transformed per frame.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/drawable.h"
#include "platform/render/render_math.h"

namespace engine {

class ShapeRenderer : public Drawable {
 public:
  ShapeRenderer() : Drawable(DrawKind::Shape) {}

  // Returns whether the outline is a proper simple polygon (see Triangulate);
  // one that is not logs a warning and draws whatever cover was found.
  bool SetPoints(std::vector<Vector2> outline);
  // The area between a line running left to right (x increasing) and a level
  // baseline below it, such as the ground under a terrain surface. It is cut
  // into one upright quad per segment rather than ear-clipped, because the
  // long slivers of a clipped outline cost a software rasteriser many times
  // their area. Returns false (and draws nothing) for fewer than two points.
  // A long area set again with the same line and baseline (a level started
  // over) reuses the mesh cut before.
  bool SetArea(const std::vector<Vector2>& top, float bottom);
  const std::vector<Vector2>& points() const { return mesh_->points; }
  // Index triples into points().
  const std::vector<int>& triangles() const { return mesh_->triangles; }

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // One colour per point, multiplied by color(). A list of another length logs
  // a warning and is ignored (the single colour is used); points set later
  // with a different count drop them too.
  void SetVertexColors(std::vector<Color> colors);
  void ClearVertexColors() { vertexColors_.clear(); }
  const std::vector<Color>& vertexColors() const { return vertexColors_; }

  void BuildMesh(DrawMesh& out, const DrawView& view) const override;
  bool Bounds(WorldRect& out, const DrawView& view) const override;

 private:
  // Immutable once made, so renderers of the same area can hold the same one.
  struct Mesh {
    std::vector<Vector2> points;
    std::vector<int> triangles;
    std::vector<MeshChunk> chunks;  // empty: drawn whole
    WorldRect localBounds;
    bool area = false;  // made by SetArea: point 2i+1 is the baseline under point 2i
    float bottom = 0;
    bool IsArea(const std::vector<Vector2>& top, float bottom) const;
  };
  static const std::shared_ptr<const Mesh>& Empty();
  static std::vector<std::shared_ptr<const Mesh>>& Kept();

  std::shared_ptr<const Mesh> mesh_ = Empty();
  std::vector<Color> vertexColors_;
  Color color_ = Color::White();
};

}  // namespace engine
