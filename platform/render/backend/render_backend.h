#pragma once
// Draws a frame with an SDL_Renderer: cleared to the main camera's background,
// the world drawables through that camera (its aspect follows the output),
// then the canvases. The host presents it; the backend never does.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/render/backend/font_locator.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;

namespace engine {

struct RenderStats {
  int geometryCalls = 0;        // in the last frame drawn
  size_t textures = 0;          // uploaded Texture2D copies kept
  uint64_t textureUploads = 0;  // since the backend was made
  size_t textLabels = 0;
  size_t fonts = 0;
  uint64_t textRenders = 0;  // labels rendered by SDL_ttf since the backend was made
  // Software renderer only, since the backend was made: pictures scaled to
  // their drawn size, and pieces of textured bands drawn ahead.
  uint64_t scaledCopiesMade = 0;
  uint64_t stripPiecesMade = 0;
};

class RenderBackend {
 public:
  // `fonts` replaces the system font lookup (tests); nullopt finds DejaVu Sans.
  explicit RenderBackend(SDL_Renderer* renderer, std::optional<FontFiles> fonts = std::nullopt);
  ~RenderBackend();
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;

  // Draws the current state into the renderer's target.
  void Draw();
  // Once per presented frame: lets the caches forget what is no longer drawn.
  void EndFrame();
  RenderStats stats() const;
  // Called with every SDL_RenderGeometry and SDL_RenderFillRects call the
  // backend makes, as it makes it (empty: none; see GeometryBatch::Tap). For
  // benchmarks that replay a frame with SDL alone.
  using DrawTap =
      std::function<void(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int, const SDL_Rect*, int)>;
  void SetDrawTap(DrawTap tap);

 private:
  void DrawWorld(int width, int height);

  struct Parts;
  SDL_Renderer* renderer_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace engine
