/*
 * Holds a graphic's colour and finds the rectangle and root canvas it is drawn with.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Graphic::SetColor(Color c) {
  // Setting the same colour again doesn't mark the graphic as changed.
  if (c == color_) return;
  color_ = c;
  MarkChanged();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return Canvas::Of(*this); }

}  // namespace engine
