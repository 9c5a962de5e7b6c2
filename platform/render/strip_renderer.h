#pragma once
// A band of constant width along a polyline in local coordinates: the grass,
// sand or snow edge on top of a terrain polygon. Coloured, or textured with
// the texture repeated along the band; the texture's top row lies on the left
// of the line's direction (above a line drawn left to right). The band is
// built once when its shape changes and only transformed per frame; a long
// band built again with the same shape (a level started over) reuses the
// one built before.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/drawable.h"
#include "platform/render/render_math.h"

namespace engine {

class Texture2D;

class StripRenderer : public Drawable {
 public:
  StripRenderer() : Drawable(DrawKind::Strip) {}

  void SetPoints(const std::vector<Vector2>& polyline);
  const std::vector<Vector2>& points() const { return points_; }
  // Width across the band in local units (negative reads as 0).
  float width() const { return width_; }
  void SetWidth(float width);
  // Where the band's middle lies from the line, towards its left side; 0
  // centres it on the line, width/2 lays it on top of the line.
  float offset() const { return offset_; }
  void SetOffset(float offset);

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // The texture repeats every `tileLength` local units along the line; 0 uses
  // the width times the texture's width/height, so its pixels stay square.
  // Each repeat gets its own quads, so no wrapping sampler is needed.
  void SetTexture(std::shared_ptr<Texture2D> texture, float tileLength = 0);
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  float tileLength() const { return tile_; }

  // Quads of the band in local units, for tests and tools.
  size_t quadCount() const { return band_ ? band_->local.size() / 4 : 0; }
  // Changes whenever the band's shape does, and two bands of a run share one
  // only when they are the same shape: a picture of the band made at one
  // revision is stale at another (the colour, the texture's pixels and the
  // transform aside).
  uint64_t revision() const { return band_ ? band_->revision : 0; }

  void BuildMesh(DrawMesh& out, const DrawView& view) const override;
  bool Bounds(WorldRect& out, const DrawView& view) const override;

 private:
  struct LocalVertex {
    Vector2 position;
    Vector2 uv;
  };
  // A built band with what it was built from. Immutable once made, so
  // renderers of the same shape can hold the same one.
  struct Band {
    std::vector<Vector2> points;
    float width = 0, offset = 0, tile = 0;
    std::vector<LocalVertex> local;  // four per quad: top-left, top-right, bottom-right, bottom-left
    std::vector<int> quadIndices;    // two triangles per quad, for culling a long band by the view
    std::vector<MeshChunk> chunks;   // empty: drawn whole
    WorldRect localBounds;
    uint64_t revision = 0;
  };
  void Rebuild();
  std::shared_ptr<const Band> Build() const;
  static std::vector<std::shared_ptr<const Band>>& Kept();

  std::vector<Vector2> points_;
  float width_ = 0.5f;
  float offset_ = 0;
  float tile_ = 0;
  float requestedTile_ = 0;
  Color color_ = Color::White();
  std::shared_ptr<Texture2D> texture_;
  std::shared_ptr<const Band> band_;  // null: nothing to draw
};

}  // namespace engine
