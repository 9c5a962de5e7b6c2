#pragma once
// Layout of a widget relative to its parent's rectangle: anchors (fractions of
// the parent), a pivot (fraction of its own rectangle), the pivot's offset
// from the anchors and the size beyond the anchors' span. Rotation and scale
// are the object's Transform: local rotation z (degrees, counter-clockwise)
// and local scale x, y. The Transform's local position is not used; the
// anchored position places a widget.
//
// A RectTransform whose parent is the canvas object, has no RectTransform, or
// which has no parent at all, is laid out against the whole canvas.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect_frame.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  // A new object with a RectTransform, under `parent` when given.
  static RectTransform* Create(std::string name, Transform* parent = nullptr);

  // Layout against a given parent frame (renderers walking a hierarchy pass
  // each parent's frame down instead of recomputing it per widget).
  RectFrame FrameIn(const RectFrame& parent) const;
  // Layout computed from the parents, up to the canvas.
  RectFrame frame() const;
  // Its rectangle in its own space: the pivot is at the origin.
  Rect rect() const { return frame().rect; }
  // Axis-aligned bounds in canvas units (the rectangle itself when neither it
  // nor a parent is rotated).
  Rect canvasRect() const { return frame().Bounds(); }
  // Bottom-left, top-left, top-right, bottom-right in canvas units, rotation
  // and scale included.
  std::array<Vector2, 4> GetWorldCorners() const { return frame().Corners(); }
  // A point of the rectangle (0,0 bottom-left .. 1,1 top-right) in window
  // pixels, where a pointer must go to touch it.
  Vector2 ScreenPoint(Vector2 normalized = {0.5f, 0.5f}) const;

  // Convenience for scene builders.
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Anchors at the parent's corners and no extra size: fills the parent.
  void Stretch();
  // Lower-left and upper-right corners relative to the anchors; setting one
  // moves that edge only.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 euler);

  // The Canvas on this widget's own object, if any (GetComponent<Canvas>()),
  // kept between layouts: a hit test and a drawn frame ask it of every widget.
  const Canvas* ownCanvas() const;

 private:
  mutable const Canvas* ownCanvas_ = nullptr;
  mutable uint64_t ownCanvasSeen_ = ~uint64_t{0};  // Canvas::changes() when ownCanvas_ was looked up
};

}  // namespace engine
