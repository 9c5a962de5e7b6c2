#pragma once
// The screen-space canvas of a scene: the root of its widgets. Canvases are
// drawn back to front by sortingOrder, then by creation; within a canvas the
// hierarchy is drawn depth first, later siblings on top.
//
// Nested canvases are not separate layers: a Canvas below another one is laid
// out as the whole canvas but drawn and hit-tested with its root canvas.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_mapping.h"
#include "platform/ui/rect_frame.h"
#include "platform/ui/rect_transform.h"

namespace engine {

struct Scene;

class Canvas : public Component {
 public:
  static constexpr int kReferenceWidth = 1280;
  static constexpr int kReferenceHeight = 720;

  Vector2 referenceResolution{static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight)};

  Canvas() { ++changes_; }
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // Counts every canvas made or freed, so that a widget's own-canvas lookup
  // can be kept while it stays the same.
  static uint64_t changes() { return changes_; }

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // The mapping for the current window size (Screen).
  CanvasMapping mapping() const;
  Vector2 CanvasToScreen(Vector2 canvasPoint) const { return mapping().CanvasToScreen(canvasPoint); }
  Vector2 ScreenToCanvas(Vector2 screenPoint) const { return mapping().ScreenToCanvas(screenPoint); }

  // No Canvas on any ancestor.
  bool isRootCanvas() const;

  // Calls visit(GameObject&, const RectFrame&) for the canvas object and every
  // object below it that is active in the hierarchy, in drawing order. An
  // object without a RectTransform gets the whole canvas as its frame. The
  // visitor must not change the hierarchy.
  template <class F>
  void ForEachInDrawOrder(F&& visit) const {
    const RectFrame full = RectFrame::Full(referenceResolution);
    Visit(gameObject().transform(), full, full, true, visit);
  }

  // The same objects and frames from the top down (the reverse of drawing
  // order), until visit(GameObject&, const RectFrame&) returns true; returns
  // whether one did. A hit test wants the topmost object under a point, which
  // is usually among the last drawn: the walk stops there.
  template <class F>
  bool ForEachFromTop(F&& visit) const {
    const RectFrame full = RectFrame::Full(referenceResolution);
    return VisitFromTop(gameObject().transform(), full, full, true, visit);
  }

  // Enabled canvases, back to front. Not to be changed while iterating.
  static const std::vector<Canvas*>& all();
  // The first enabled root canvas of a scene (back to front order).
  static Canvas* ForScene(const Scene* scene);
  static Canvas* ForActiveScene();
  // The root canvas a widget belongs to: the outermost Canvas on the object
  // or its ancestors; nullptr when it is under none.
  static Canvas* Of(const Transform& t);
  static Canvas* Of(const Component& c) { return Of(c.transform()); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class F>
  static void Visit(Transform& t, const RectFrame& parent, const RectFrame& full, bool root, F& visit) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    RectFrame f = full;
    if (!root)
      if (const auto* rt = go.GetComponent<RectTransform>()) f = rt->FrameIn(parent);
    visit(go, static_cast<const RectFrame&>(f));
    for (Transform* child : t.children()) Visit(*child, f, full, false, visit);
  }
  // An object's frame is needed before its children's, but it is visited after them.
  template <class F>
  static bool VisitFromTop(Transform& t, const RectFrame& parent, const RectFrame& full, bool root, F& visit) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return false;
    RectFrame f = full;
    if (!root)
      if (const auto* rt = go.GetComponent<RectTransform>()) f = rt->FrameIn(parent);
    const std::vector<Transform*>& children = t.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (VisitFromTop(**it, f, full, false, visit)) return true;
    return visit(go, static_cast<const RectFrame&>(f));
  }

  int sortingOrder_ = 0;
  static inline uint64_t changes_ = 0;
};

}  // namespace engine
