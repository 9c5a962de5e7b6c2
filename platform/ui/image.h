#pragma once
// A sprite (or a plain coloured rectangle when it has none), optionally
// filled only in part: a gauge that empties sideways, upwards or round.
#include <memory>

#include "platform/ui/graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values: where the filled part starts.
  static constexpr int kOriginLeft = 0, kOriginRight = 1;                                     // Horizontal
  static constexpr int kOriginBottom = 0, kOriginTop = 1;                                     // Vertical
  static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;  // Radial360

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);

  Type type() const { return type_; }
  void SetType(Type type);
  FillMethod fillMethod() const { return fillMethod_; }
  // Resets fillOrigin when it does not exist for the new method.
  void SetFillMethod(FillMethod method);
  int fillOrigin() const { return fillOrigin_; }
  // An origin the fill method does not have is ignored with a warning.
  void SetFillOrigin(int origin);
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; NaN is ignored.
  void SetFillAmount(float amount);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool keep);

 private:
  static int OriginCount(FillMethod m) { return m == FillMethod::Radial360 ? 4 : 2; }

  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
