/*
 * Each setter returns early when the new value equals the stored one; a real change is stored and
 * then raises the graphic's version through MarkChanged, so a repeated call does not make the
 * renderer rebuild anything.
 */
#include "platform/ui/image.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  MarkChanged();
}

void Image::SetType(Type type) {
  if (type == type_) return;
  type_ = type;
  MarkChanged();
}

void Image::SetFillMethod(FillMethod method) {
  if (method == fillMethod_) return;
  fillMethod_ = method;
  // Origin 3 under Radial360 falls back to 0 for Vertical, while origin 1 is kept and now means
  // the top instead of the right.
  if (fillOrigin_ >= OriginCount(method)) fillOrigin_ = 0;
  MarkChanged();
}

void Image::SetFillOrigin(int origin) {
  if (origin < 0 || origin >= OriginCount(fillMethod_)) {
    Debug::LogWarning("Image '" + name() + "': fill origin " + std::to_string(origin) +
                      " does not exist for its fill method; ignored");
    return;
  }
  if (origin == fillOrigin_) return;
  fillOrigin_ = origin;
  MarkChanged();
}

void Image::SetFillAmount(float amount) {
  // A NaN that got past the clamp would never equal the stored amount, so every such call would
  // count as a change.
  if (std::isnan(amount)) return;
  amount = Mathf::Clamp01(amount);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  MarkChanged();
}

void Image::SetFillClockwise(bool clockwise) {
  if (clockwise == fillClockwise_) return;
  fillClockwise_ = clockwise;
  MarkChanged();
}

void Image::SetPreserveAspect(bool keep) {
  if (keep == preserveAspect_) return;
  preserveAspect_ = keep;
  MarkChanged();
}

}  // namespace engine
