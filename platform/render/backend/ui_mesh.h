#pragma once
// Triangles of the canvas widgets, in window pixels. Everything is built in
// the widget's own rectangle space and mapped once by the widget's frame and
// the canvas letterbox, so rotation and scale come for free (a turned gauge
// needle draws turned).
#include "platform/core/math.h"
#include "platform/render/draw_mesh.h"
#include "platform/render/render_math.h"
#include "platform/ui/canvas_mapping.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_frame.h"
#include "platform/ui/text.h"

namespace engine {

class Image;
class RawImage;

// The widget's rectangle space to window pixels.
Affine2D WidgetToPixels(const RectFrame& frame, const CanvasMapping& mapping);

// An Image: its sprite (9-sliced when the sprite has borders), or a plain
// rectangle of its colour without one; a Filled image only up to fillAmount.
// `color` is the colour to draw with (the graphic's, times any tint).
void AppendImage(DrawMesh& out, const Image& image, const Rect& rect, const Affine2D& toPixels, Color color);

// A RawImage: its texture over the rectangle, the part given by uvRect (in
// texture fractions, y up); a plain rectangle without a texture.
void AppendRawImage(DrawMesh& out, const RawImage& image, const Rect& rect, const Affine2D& toPixels, Color color);

// A ready text texture of `size` (in rectangle units) placed in `rect` by
// `alignment`. Unrotated text lands on whole pixels so it stays sharp.
void AppendTextQuad(DrawMesh& out, const Rect& rect, TextAnchor alignment, Vector2 size, const Affine2D& toPixels,
                    Color color);

// The part of `rect` a picture of `aspect` (width / height) fills when it
// keeps its shape, placed by the rectangle's pivot like the rectangle is.
Rect FitAspect(const Rect& rect, float aspect);

}  // namespace engine
