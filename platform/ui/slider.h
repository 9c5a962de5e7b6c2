#pragma once
// A value between a minimum and a maximum, shown by a fill and a handle whose
// anchors follow the value, and dragged by a pointer.
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace engine {

class Image;

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  // Scene references; UpdateVisuals() applies a change made after the slider woke.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  // Raised with the new value whenever it really changes (not for
  // SetValueWithoutNotify).
  Event<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Changing the range clamps the value into it (and notifies if it moved).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);

  float value() const { return value_; }
  // Clamped to the range and rounded when wholeNumbers; NaN is ignored.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0 at the minimum, 1 at the maximum; 0 when the range is empty.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  // Lays the fill and handle out from the value: the fill spans from the
  // start of the track to the value (a Filled fill Image gets fillAmount
  // instead and keeps the whole track), the handle sits at the value.
  void UpdateVisuals();

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  bool vertical() const { return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom; }
  void SetFromPointer(Vector2 screenPoint);
  Image* FillImage(RectTransform& fill);

  Ref<Image> fillImage_;
  Ref<RectTransform> fillImageOf_;
  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
};

}  // namespace engine
