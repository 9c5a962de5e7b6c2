#pragma once
// Hands a DrawMesh to SDL_RenderGeometry in one call, its positions mapped to
// window pixels on the way. The vertex buffer is kept from call to call, so a
// frame allocates nothing once it has seen its largest mesh.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/draw_mesh.h"
#include "platform/render/render_math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_Color;

namespace engine {

// A colour component 0..1 as SDL's byte, NaN and out-of-range values clamped.
inline std::uint8_t ColorChannel(float v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

class Texture2D;
class TextureCache;

class GeometryBatch {
 public:
  GeometryBatch();
  ~GeometryBatch();
  GeometryBatch(const GeometryBatch&) = delete;
  GeometryBatch& operator=(const GeometryBatch&) = delete;

  // Draws the mesh's triangles; `toPixels` maps its positions to the window.
  // Index triples that point outside the mesh are dropped. Returns whether
  // anything was drawn.
  bool Draw(SDL_Renderer* renderer, SDL_Texture* texture, const DrawMesh& mesh, const Affine2D& toPixels);

  // Sees every call as it goes to SDL (benchmarks replay them bare): the
  // geometry of an SDL_RenderGeometry call, or the rectangles of an
  // SDL_RenderFillRects call in the renderer's current colour and blend mode.
  using Tap =
      std::function<void(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int, const SDL_Rect*, int)>;
  void SetTap(Tap tap) { tap_ = std::move(tap); }

  // With a cache, an upright textured quad drawn larger or smaller than its
  // texels is drawn from a copy already at its size (the software renderer
  // scales a copy pixel by pixel, several times slower than a straight copy).
  void UseScaledCopies(TextureCache* cache) { scaled_ = cache; }

  int calls() const { return calls_; }
  void ResetCalls() { calls_ = 0; }

 private:
  bool DrawFlat(SDL_Renderer* renderer, bool faded);
  bool DrawTextured(SDL_Renderer* renderer, SDL_Texture* texture, const Texture2D* source);
  bool Submit(SDL_Renderer* renderer, SDL_Texture* texture, const int* indices, size_t count);
  bool SubmitVertices(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int n,
                      const int* indices, size_t count);
  bool FillRects(SDL_Renderer* renderer, SDL_Color color);
  struct Buffers;
  Buffers* buffers_;
  int calls_ = 0;
  Tap tap_;
  TextureCache* scaled_ = nullptr;
};

}  // namespace engine
