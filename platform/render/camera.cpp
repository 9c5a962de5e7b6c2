/*
 * Keeps a registry of live cameras in creation order and converts between world, viewport and
 * pixel space for an orthographic view. The constructor and destructor maintain the registry, and
 * main() walks it for the first shown camera. The conversions derive from the transform's
 * position, the half height and an aspect; the pixel versions go through the viewport ones and add
 * the y flip.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {
namespace {
constexpr float kMinSize = 0.0001f;

std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> all;
  return all;
}

// Unusable aspects fall back to the default, so a zero or NaN from a caller does not reach the
// divisions below.
float SafeAspect(float a) { return std::isfinite(a) && a > 0 ? a : Camera::kDefaultAspect; }
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
  auto& all = Cameras();
  if (auto it = std::find(all.begin(), all.end(), this); it != all.end()) all.erase(it);
}

Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (detail::IsShown(*c)) return c;
  return nullptr;
}

void Camera::SetOrthographicSize(float halfHeight) {
  // Negating the comparison also catches NaN; a refused value leaves the old size in place.
  if (!(halfHeight >= kMinSize) || !std::isfinite(halfHeight)) {
    Debug::LogWarning("Camera: orthographic size must be positive");
    return;
  }
  size_ = halfHeight;
}

void Camera::SetAspect(float widthOverHeight) {
  if (!(widthOverHeight > 0) || !std::isfinite(widthOverHeight)) return;
  aspect_ = widthOverHeight;
}

Vector2 Camera::position() const { return transform().position().xy(); }

WorldRect Camera::ViewRect(float aspect) const {
  const Vector2 p = position();
  const float halfW = size_ * SafeAspect(aspect);
  return {p.x - halfW, p.y - size_, p.x + halfW, p.y + size_};
}

Vector2 Camera::WorldToViewportPoint(Vector2 world, float aspect) const {
  const Vector2 p = position();
  const float halfW = size_ * SafeAspect(aspect);
  // With size 5 and aspect 2 the half width is 10, so a point 5 units right of the camera gives 5
  // / 20 + 0.5 = 0.75.
  return {(world.x - p.x) / (2 * halfW) + 0.5f, (world.y - p.y) / (2 * size_) + 0.5f};
}

Vector2 Camera::ViewportToWorldPoint(Vector2 viewport, float aspect) const {
  const Vector2 p = position();
  const float halfW = size_ * SafeAspect(aspect);
  return {p.x + (viewport.x - 0.5f) * 2 * halfW, p.y + (viewport.y - 0.5f) * 2 * size_};
}

Vector2 Camera::WorldToPixel(Vector2 world, int width, int height) const {
  if (width <= 0 || height <= 0) return {0, 0};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const Vector2 vp = WorldToViewportPoint(world, w / h);
  return {vp.x * w, (1 - vp.y) * h};
}

Vector2 Camera::PixelToWorld(Vector2 pixel, int width, int height) const {
  if (width <= 0 || height <= 0) return position();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  return ViewportToWorldPoint({pixel.x / w, 1 - pixel.y / h}, w / h);
}

}  // namespace engine
