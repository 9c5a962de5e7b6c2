#pragma once
// Draws every root canvas over the world, back to front, each clipped to its
// letterboxed area: Images, RawImages and Texts in hierarchy order, each in
// its colour times the tint of the Selectable that targets it.
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_mesh.h"
#include "platform/ui/canvas_mapping.h"
#include "platform/ui/rect_frame.h"

struct SDL_Renderer;

namespace engine {

class GameObject;
class Graphic;
class GeometryBatch;
class TextCache;
class TextureCache;

class CanvasPass {
 public:
  CanvasPass(TextureCache& textures, TextCache& text, GeometryBatch& batch)
      : textures_(textures), text_(text), batch_(batch) {}

  void Draw(SDL_Renderer* renderer, int width, int height);

 private:
  void CollectTints();
  Color TintOf(const Graphic& g) const;
  void DrawObject(SDL_Renderer* renderer, GameObject& go, const RectFrame& frame, const CanvasMapping& mapping);

  TextureCache& textures_;
  TextCache& text_;
  GeometryBatch& batch_;
  DrawMesh mesh_;
  std::vector<std::pair<const Graphic*, Color>> tints_;
};

}  // namespace engine
