#pragma once
// Easing curves for animation tweens: a fraction 0..1 of the tween's time in,
// a fraction of the way from its start value to its end value out.
namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,  // overshoots a little before settling: a panel that pops in
  Step,     // holds the start value, jumps to the end value at the end
};

// `u` is clamped to 0..1; every curve gives 0 at 0 and 1 at 1.
float EvaluateEase(Ease ease, float u);

}  // namespace engine
