#pragma once
// Base of the world drawables (sprites, filled shapes, strips, parallax
// layers). Each one writes its own world-space triangles into a DrawMesh, so
// the backend needs no knowledge of the kinds beyond the texture to bind.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/draw_mesh.h"
#include "platform/render/render_math.h"

namespace engine {

enum class DrawKind { Sprite, Shape, Strip, Parallax };

// What a camera shows in this frame.
struct DrawView {
  Vector2 cameraPosition;
  WorldRect rect;  // the world box in view
};

class Drawable : public Component {
 public:
  ~Drawable() override;

  DrawKind kind() const { return kind_; }
  // Lower orders are drawn first (further back); equal orders keep creation order.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Creation order among drawables: the tie-break of equal sorting orders.
  uint64_t drawSequence() const { return sequence_; }

  // Appends this frame's world-space triangles and sets the mesh texture
  // (the caller clears the mesh between drawables). Nothing when there is
  // nothing to draw.
  virtual void BuildMesh(DrawMesh& out, const DrawView& view) const = 0;
  // World box of what BuildMesh would draw; false when there is nothing to draw.
  virtual bool Bounds(WorldRect& out, const DrawView& view) const = 0;

 protected:
  explicit Drawable(DrawKind kind);

 private:
  DrawKind kind_;
  int sortingOrder_ = 0;
  uint64_t sequence_;
};

namespace detail {
// Every drawable that exists, in creation order (the draw list filters them).
const std::vector<Drawable*>& AllDrawables();
// Awake, enabled, on an active object of a loaded scene, and neither it nor an
// ancestor is waiting to be destroyed at the end of the frame.
bool IsShown(const Component& c);
}  // namespace detail

}  // namespace engine
