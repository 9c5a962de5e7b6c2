/*
 * Evaluates a colour ramp from two independent key lists. SetKeys cleans and sorts the times once,
 * and Evaluate relies on that order to binary-search each list through the shared Sample template,
 * then joins the colour and the alpha.
 */
#include "platform/render/gradient.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

float CleanTime(float t) { return std::isnan(t) ? 0.0f : Mathf::Clamp01(t); }

template <class Key, class Value, class Lerp>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value none, Value (*get)(const Key&),
             Lerp lerp) {
  if (keys.empty()) return none;
  if (t <= keys.front().time) return get(keys.front());
  // Past these two checks t lies strictly between the first and last key times, so the search
  // below finds a key on both sides.
  if (t >= keys.back().time) return get(keys.back());
  // The first key strictly after t; keys[i - 1].time <= t < keys[i].time.
  const auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& hi = *it;
  const Key& lo = *(it - 1);
  // With keys at 0.2 and 0.6, t = 0.4 takes the value of the 0.6 key, while exactly 0.2 still
  // takes its own.
  if (mode == GradientMode::Fixed) return t == lo.time ? get(lo) : get(hi);
  const float span = hi.time - lo.time;
  return lerp(get(lo), get(hi), span > 0 ? (t - lo.time) / span : 1.0f);
}

Color ColorOf(const GradientColorKey& k) { return k.color; }
float AlphaOf(const GradientAlphaKey& k) { return k.alpha; }

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, GradientMode mode)
    : mode_(mode) {
  SetKeys(std::move(colors), std::move(alphas));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  for (auto& k : colors) k.time = CleanTime(k.time);
  for (auto& k : alphas) k.time = CleanTime(k.time);
  // Stability makes hard steps possible: of two inner keys at 0.5, the first ends the blend below
  // 0.5 and the second starts the one from 0.5 on.
  std::stable_sort(colors.begin(), colors.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphas.begin(), alphas.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  colors_ = std::move(colors);
  alphas_ = std::move(alphas);
}

Color Gradient::Evaluate(float t) const {
  t = CleanTime(t);
  Color c = Sample(colors_, t, mode_, Color::White(), &ColorOf,
                   [](Color a, Color b, float f) { return Mathf::Lerp(a, b, f); });
  c.a = Sample(alphas_, t, mode_, 1.0f, &AlphaOf, [](float a, float b, float f) { return Mathf::Lerp(a, b, f); });
  return c;
}

}  // namespace engine
