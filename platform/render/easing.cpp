/*
 * Maps a tween's time fraction to a progress fraction with one closed formula per curve, holding
 * no state.
 */
#include "platform/render/easing.h"

#include <cmath>

#include "platform/core/math.h"

namespace engine {

float EvaluateEase(Ease ease, float u) {
  constexpr float kPi = 3.14159265358979f;
  u = std::isnan(u) ? 0.0f : Mathf::Clamp01(u);
  switch (ease) {
    case Ease::Linear:
      return u;
    case Ease::InQuad:
      return u * u;
    case Ease::OutQuad:
      return 1 - (1 - u) * (1 - u);
    case Ease::InOutQuad:
      // The two halves meet at u = 0.5, where both formulas give 0.5.
      return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    case Ease::InCubic:
      return u * u * u;
    case Ease::OutCubic:
      return 1 - (1 - u) * (1 - u) * (1 - u);
    case Ease::InOutCubic:
      return u < 0.5f ? 4 * u * u * u : 1 - 4 * (1 - u) * (1 - u) * (1 - u);
    case Ease::InSine:
      return 1 - std::cos(u * kPi / 2);
    case Ease::OutSine:
      return std::sin(u * kPi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(u * kPi)) / 2;
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1;
      const float v = u - 1;
      // v runs from -1 to 0: the start gives 1 - c3 + c1 = 0, and u = 0.5 already gives about
      // 1.09, the overshoot.
      return 1 + c3 * v * v * v + c1 * v * v;
    }
    case Ease::Step:
      return u >= 1 ? 1.0f : 0.0f;
  }
  // Reached only by a value outside the enum, which is treated as linear.
  return u;
}

}  // namespace engine
