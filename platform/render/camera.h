#pragma once
// The orthographic side-view camera. It looks down -z at its transform's
// x, y; its rotation is not used. Viewport points run from (0, 0) at the
// bottom-left of the view to (1, 1) at the top-right; pixel points are the
// window's, from the top-left corner, y down.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/drawable.h"
#include "platform/render/render_math.h"

namespace engine {

class Camera : public Component {
 public:
  static constexpr float kDefaultAspect = 16.0f / 9.0f;

  Camera();
  ~Camera() override;

  // The first camera in creation order that is awake, enabled, on an active
  // object of a loaded scene; null when there is none.
  static Camera* main();

  // Half the view height in world units; values below 0.0001 (or NaN) are refused.
  float orthographicSize() const { return size_; }
  void SetOrthographicSize(float halfHeight);
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  // Width over height of the picture; the backend sets it from the window.
  // The overloads without an aspect use it.
  float aspect() const { return aspect_; }
  void SetAspect(float widthOverHeight);

  Vector2 position() const;
  WorldRect ViewRect(float aspect) const;
  WorldRect ViewRect() const { return ViewRect(aspect_); }
  DrawView View(float aspect) const { return {position(), ViewRect(aspect)}; }
  DrawView View() const { return View(aspect_); }

  Vector2 WorldToViewportPoint(Vector2 world, float aspect) const;
  Vector2 ViewportToWorldPoint(Vector2 viewport, float aspect) const;
  Vector2 WorldToViewportPoint(Vector2 world) const { return WorldToViewportPoint(world, aspect_); }
  Vector2 ViewportToWorldPoint(Vector2 viewport) const { return ViewportToWorldPoint(viewport, aspect_); }
  // Pixels of a width x height picture (the aspect follows from them).
  Vector2 WorldToPixel(Vector2 world, int width, int height) const;
  Vector2 PixelToWorld(Vector2 pixel, int width, int height) const;

 private:
  float size_ = 5.0f;
  float aspect_ = kDefaultAspect;
  Color background_ = Color::Rgb(49, 77, 121);
};

}  // namespace engine
