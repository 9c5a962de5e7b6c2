#pragma once
// A colour ramp over 0..1 with separate colour and alpha keys, so a gauge can
// fade its alpha on its own schedule while its hue shifts.
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is ignored: alpha comes from the alpha keys
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode {
  Blend,  // linear between neighbouring keys
  Fixed,  // a key's value holds over the stretch that ends at it
};

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
           GradientMode mode = GradientMode::Blend);

  // Key times are clamped to 0..1 and the keys sorted by time (keys of equal
  // time keep their given order). No colour keys evaluates white; no alpha
  // keys evaluates alpha 1.
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }
  GradientMode mode() const { return mode_; }
  void SetMode(GradientMode mode) { mode_ = mode; }

  // `t` is clamped to 0..1 (a NaN reads as 0); before the first key the first
  // key's value holds, after the last key the last one's.
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colors_;
  std::vector<GradientAlphaKey> alphas_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
