/*
 * Turns anchors, pivot, offset and size into a frame: a rectangle around the pivot plus a map to
 * canvas units. frame() climbs the parents until a canvas, a parent without a RectTransform or the
 * root gives it a full-canvas frame, then FrameIn is applied on the way back down. Nothing but the
 * canvas lookup is cached, so a changed field shows in the next frame() call.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"

namespace engine {
namespace {

Vector2 CanvasSizeFor(const Transform& t) {
  if (const Canvas* c = Canvas::Of(t)) return c->referenceResolution;
  return {static_cast<float>(Canvas::kReferenceWidth), static_cast<float>(Canvas::kReferenceHeight)};
}

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
  return GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

const Canvas* RectTransform::ownCanvas() const {
  // Valid while no canvas was made or freed anywhere, and the one found was
  // not destroyed since (it is passed over from then on, as GetComponent does).
  if (ownCanvasSeen_ != Canvas::changes() || (ownCanvas_ && ownCanvas_->destroyed())) {
    // A null result is remembered too, so widgets without a canvas of their own also skip the
    // lookup until the count moves.
    ownCanvas_ = gameObject().GetComponent<Canvas>();
    ownCanvasSeen_ = Canvas::changes();
  }
  return ownCanvas_;
}

RectFrame RectTransform::FrameIn(const RectFrame& parent) const {
  // A widget that carries a canvas fills it, so its own anchors, size, rotation and scale are
  // ignored.
  if (const Canvas* own = ownCanvas()) return RectFrame::Full(own->referenceResolution);
  const Vector2 pmin = parent.rect.min();
  const Vector2 psize = parent.rect.size();
  const Vector2 lo = pmin + Mul(anchorMin, psize);
  const Vector2 hi = pmin + Mul(anchorMax, psize);
  // With anchors 0 and 1 on a parent 200 wide, a sizeDelta of -20 gives 180; with both anchors at
  // 0.5 the span is 0 and sizeDelta is the whole size.
  const Vector2 size = (hi - lo) + sizeDelta;
  const Vector2 anchorRef = lo + Mul(hi - lo, pivot);
  const Vector2 local = anchorRef + anchoredPosition;
  const Vector3 s = transform().localScale();
  RectFrame f;
  // The pivot is the origin of the widget's own space, so rotation and scale turn around it: size
  // 100 and pivot 0.5 run from -50 to 50.
  f.rect = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  f.toCanvas = parent.toCanvas * Affine2::TRS(local, transform().localRotationZ(), {s.x, s.y});
  return f;
}

RectFrame RectTransform::frame() const {
  const Transform* parent = transform().parent();
  if (!parent || ownCanvas()) return FrameIn(RectFrame::Full(CanvasSizeFor(transform())));
  const GameObject& p = parent->gameObject();
  // Here the climb ends: frames above a canvas do not affect what lies under it.
  if (const Canvas* c = p.GetComponent<Canvas>()) return FrameIn(RectFrame::Full(c->referenceResolution));
  if (const auto* prt = p.GetComponent<RectTransform>()) return FrameIn(prt->frame());
  return FrameIn(RectFrame::Full(CanvasSizeFor(*parent)));
}

Vector2 RectTransform::ScreenPoint(Vector2 normalized) const {
  const RectFrame f = frame();
  const Vector2 canvasPoint = f.toCanvas.Apply(f.rect.PointAt(normalized));
  const Canvas* c = Canvas::Of(transform());
  const CanvasMapping m = c ? c->mapping()
                            : CanvasMapping::For({static_cast<float>(Canvas::kReferenceWidth),
                                                  static_cast<float>(Canvas::kReferenceHeight)},
                                                 Screen::width(), Screen::height());
  return m.CanvasToScreen(canvasPoint);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition + Mul(sizeDelta, Vector2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 delta = v - offsetMin();
  // The size shrinks by what the edge moves inwards, and the pivot shifts by its share so the
  // opposite edge stays. From -50..50 with pivot 0.5, setting -30 gives delta 20, size 80 and
  // position 10, hence -30..50.
  sizeDelta = sizeDelta - delta;
  anchoredPosition = anchoredPosition + Mul(delta, Vector2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 delta = v - offsetMax();
  sizeDelta = sizeDelta + delta;
  anchoredPosition = anchoredPosition + Mul(delta, pivot);
}

Vector3 RectTransform::localEulerAngles() const { return transform().localEulerAngles(); }

void RectTransform::SetLocalEulerAngles(Vector3 euler) { transform().SetLocalEulerAngles(euler); }

}  // namespace engine
