/*
 * Plain value types and helpers that the engine passes around by value. Angles enter and leave in
 * degrees and turn into radians only inside the quaternion conversions. Comparisons are exact per
 * component, with no tolerance, so results that differ by rounding compare as unequal.
 */
#pragma once
// Small value types of the engine: vectors, a z-rotation quaternion, colours.
#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the usual engines
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr Vector2 xy() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
};

// Rotations in this 2D engine are about z only; the quaternion is kept because
// some components read the raw (x, y, z, w) values of a rotation.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  // A quaternion stores half the angle, hence 360 in place of 180 in the conversion. For 90
  // degrees half is 0.785 rad, so z and w are both about 0.7071, and eulerZ turns them back into
  // 90.
  static Quaternion FromEulerZ(float degrees) {
    const float half = degrees * 3.14159265358979f / 360.0f;
    return {0, 0, std::sin(half), std::cos(half)};
  }
  float eulerZ() const {
    float deg = 2.0f * std::atan2(z, w) * 180.0f / 3.14159265358979f;
    return NormalizeAngle(deg);
  }
  static float NormalizeAngle(float deg) {
    // fmod keeps the sign of its input, so negatives need a full turn added: -390 becomes -30,
    // then 330.
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    return deg;
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Channels are 0..255 and are not clamped. The casts come before the division because an integer
  // division would turn 128 / 255 into 0 instead of about 0.502.
  static constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
  }
};

namespace Mathf {
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// Interpolation with the fraction limited to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Extrapolates outside 0..1: from 0 to 10 with t = 1.5 gives 15.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 to avoid a division by zero. A falling range works too: a = 10, b = 0, v =
// 7.5 gives -2.5 / -10 = 0.25.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace Mathf

}  // namespace engine
