#pragma once
// Colour arithmetic shared by the painters (straight alpha throughout).
#include <cstdint>

#include "platform/core/math.h"

inline engine::Color ArtRgb(uint32_t hex, float alpha = 1.0f) {
  return {static_cast<float>((hex >> 16) & 255) / 255.0f, static_cast<float>((hex >> 8) & 255) / 255.0f,
          static_cast<float>(hex & 255) / 255.0f, alpha};
}

inline engine::Color ArtMix(engine::Color a, engine::Color b, float t) { return engine::Mathf::Lerp(a, b, t); }

// Positive amounts lighten towards white; negative ones darken by scaling, which
// keeps the hue instead of greying it.
inline engine::Color ArtShade(engine::Color c, float amount) {
  if (amount >= 0) return ArtMix(c, {1, 1, 1, c.a}, amount);
  const float k = 1.0f + (amount < -1 ? -1 : amount);
  return {c.r * k, c.g * k, c.b * k, c.a};
}

inline engine::Color ArtAlpha(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Relative brightness 0..1, for choosing a dark or light mark on a colour.
inline float ArtLuma(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
