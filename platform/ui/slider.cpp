/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and the handle. Changes
 * of value or range, from code or from a pointer, go through Set, which clamps, lays out and then
 * notifies. Pointer positions travel the other way: window pixels to canvas units, to the track's
 * own space, to a fraction, to a value.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace engine {

float Slider::Clamp(float v) const {
  // The range may run backwards, say from 10 to 0, and std::clamp needs its lower bound first.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  v = Clamp(v);
  if (v == value_) {
    // The value can stay while its place moves: at 5 in 0..10 the handle sits at 0.5, and raising
    // the maximum to 20 puts it at 0.25.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  // Raised last, so a listener reads the new value and layout, and one that sets the same value
  // again ends at the check above.
  if (notify) onValueChanged.Raise(value_);
}

void Slider::SetMinValue(float v) {
  if (std::isnan(v) || v == minValue_) return;
  minValue_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (std::isnan(v) || v == maxValue_) return;
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers_) return;
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetDirection(Direction d) {
  if (d == direction_) return;
  direction_ = d;
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(Mathf::Lerp(minValue_, maxValue_, t));
}

// The fill's Image, remembered while it lives on the same fill: the bar is
// redrawn every step the fuel drains.
Image* Slider::FillImage(RectTransform& fill) {
  Image* image = fillImage_.get();
  if (image && fillImageOf_.get() == &fill && !image->destroyed()) return image;
  image = fill.GetComponent<Image>();
  fillImage_ = image;
  // Without an Image nothing is remembered, so one added to the fill later is found.
  fillImageOf_ = image ? &fill : nullptr;
  return image;
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis = vertical() ? 1 : 0;
  auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect.get()) {
    // The full span is the starting point and only the slider's axis is narrowed. At 0.25 a
    // reversed fill covers 0.75..1, and a reversed handle has both anchors at 0.75.
    Vector2 lo{0, 0}, hi{1, 1};
    Image* image = FillImage(*fill);
    if (image && image->type() == Image::Type::Filled) {
      image->SetFillAmount(n);
    } else if (reversed()) {
      set(lo, 1 - n);
    } else {
      set(hi, n);
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    const float at = reversed() ? 1 - n : n;
    set(lo, at);
    set(hi, at);
    handle->SetAnchors(lo, hi);
  }
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::OnPointerDown(const PointerEventData& e) { SetFromPointer(e.position); }

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

void Slider::SetFromPointer(Vector2 screenPoint) {
  // Asked on every move too, so a slider disabled during a drag stops following the pointer.
  if (!IsInteractable()) return;
  // The track is the area the handle (or else the fill) moves in: its parent.
  const RectTransform* track = nullptr;
  for (const RectTransform* part : {handleRect.get(), fillRect.get()}) {
    if (!part || track) continue;
    if (const Transform* p = part->transform().parent()) track = p->gameObject().GetComponent<RectTransform>();
  }
  if (!track) track = GetComponent<RectTransform>();
  if (!track) return;

  const Canvas* canvas = Canvas::Of(*this);
  const CanvasMapping m = canvas ? canvas->mapping()
                                 : CanvasMapping::For({static_cast<float>(Canvas::kReferenceWidth),
                                                       static_cast<float>(Canvas::kReferenceHeight)},
                                                      Screen::width(), Screen::height());
  if (!m.valid()) return;
  const RectFrame f = track->frame();
  const auto local = f.ToLocal(m.ScreenToCanvas(screenPoint));
  if (!local) return;
  const float extent = vertical() ? f.rect.height : f.rect.width;
  if (extent == 0) return;
  // The track's rectangle is relative to its pivot: 200 wide with a centred pivot starts at -100,
  // so local x 50 gives 0.75, or 0.25 when reversed. The clamp holds the value at an end when a
  // drag leaves the track.
  float t = vertical() ? (local->y - f.rect.yMin()) / extent : (local->x - f.rect.xMin()) / extent;
  t = Mathf::Clamp01(t);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

}  // namespace engine
