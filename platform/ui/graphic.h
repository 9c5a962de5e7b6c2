#pragma once
// Base of everything a canvas draws: a colour, whether pointers can hit it,
// and a version that grows with every visible change so the renderer can keep
// what it built (text textures) until the widget really changes.
//
// A Graphic is drawn and hit-tested only on an object with a RectTransform.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Graphic() = default;

  Color color() const { return color_; }
  void SetColor(Color c);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool hit) { raycastTarget_ = hit; }

  uint64_t version() const { return version_; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

 protected:
  explicit Graphic(Color initial) : color_(initial) {}
  void MarkChanged() { ++version_; }

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  uint64_t version_ = 0;
};

}  // namespace engine
