/*
 * Draws a whole frame in a fixed order: clear and world first, then canvases, then ads, so that
 * later layers cover earlier ones. World items come from one draw list; a strip may be served from
 * the strip cache, and everything else becomes a mesh that the shared GeometryBatch sends to SDL.
 * Draw and EndFrame belong together: Draw fills and uses the caches, and EndFrame moves their
 * frame count on.
 */
#include "platform/render/backend/render_backend.h"

#include <SDL.h>

#include <cmath>

#include "platform/render/backend/ad_overlay.h"
#include "platform/render/backend/canvas_pass.h"
#include "platform/render/backend/geometry_batch.h"
#include "platform/render/backend/strip_cache.h"
#include "platform/render/backend/text_cache.h"
#include "platform/render/backend/texture_cache.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/strip_renderer.h"

namespace engine {
namespace {

Uint8 Byte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

// The camera's world-to-pixel map is affine; taking it from three points once
// keeps the per-vertex work to one multiply-add per axis.
Affine2D WorldToPixels(const Camera& cam, int w, int h) {
  // The image of the origin is the shift, and the steps to (1, 0) and (0, 1) are the columns of
  // the matrix. If the origin lands on (400, 300) and (1, 0) on (450, 300), then ex is (50, 0).
  const Vector2 o = cam.WorldToPixel({0, 0}, w, h);
  const Vector2 ex = cam.WorldToPixel({1, 0}, w, h) - o;
  const Vector2 ey = cam.WorldToPixel({0, 1}, w, h) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

}  // namespace

// Members are built in the order they are declared. The canvases take textures, text and batch, so
// these must stay above them; text copies the fonts before ads moves them away, so ads must stay
// below text.
struct RenderBackend::Parts {
  Parts(SDL_Renderer* r, std::optional<FontFiles> fonts)
      : textures(r), text(r, fonts), canvases(textures, text, batch), ads(r, std::move(fonts)) {}
  TextureCache textures;
  TextCache text;
  GeometryBatch batch;
  CanvasPass canvases;
  AdOverlay ads;                       // the sandbox ad networks' banners and full-screen views, over everything
  std::unique_ptr<StripCache> strips;  // software renderer only
  DrawList list;
  DrawMesh mesh;
  int lastCalls = 0;
};

RenderBackend::RenderBackend(SDL_Renderer* renderer, std::optional<FontFiles> fonts)
    : renderer_(renderer), parts_(std::make_unique<Parts>(renderer, std::move(fonts))) {
  // Only the software renderer scales copies pixel by pixel on the CPU; a GPU
  // scales them for free, and the copies would only take its memory.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    parts_->batch.UseScaledCopies(&parts_->textures);
    parts_->strips = std::make_unique<StripCache>(renderer);
  }
}

// Defined here because unique_ptr needs the complete Parts to destroy it.
RenderBackend::~RenderBackend() = default;

void RenderBackend::Draw() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  parts_->batch.ResetCalls();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  DrawWorld(w, h);
  if (w > 0 && h > 0) parts_->canvases.Draw(renderer_, w, h);
  if (w > 0 && h > 0) parts_->ads.Draw(w, h);
  // Counts meshes the batch accepted, not SDL calls: one flat mesh may take several fills but adds
  // one.
  parts_->lastCalls = parts_->batch.calls();
}

void RenderBackend::DrawWorld(int w, int h) {
  Camera* cam = Camera::main();
  const Color bg = cam ? cam->backgroundColor() : Color::Black();
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderClear(renderer_);
  // Without a camera the frame is still cleared, to black, and Draw goes on to the canvases.
  if (!cam || w <= 0 || h <= 0) return;

  // Set before the view and the pixel map are taken, so that both see the new shape of the output.
  cam->SetAspect(static_cast<float>(w) / static_cast<float>(h));
  const DrawView view = cam->View();
  const Affine2D toPixels = WorldToPixels(*cam, w, h);
  Parts& p = *parts_;
  GatherDrawList(p.list, &view);
  for (const DrawItem& item : p.list) {
    if (p.strips && item.kind == DrawKind::Strip &&
        p.strips->Draw(p.batch, static_cast<const StripRenderer&>(*item.drawable), view, toPixels, w, h))
      continue;
    p.mesh.Clear();
    item.drawable->BuildMesh(p.mesh, view);
    if (p.mesh.indices.empty()) continue;
    SDL_Texture* texture = nullptr;
    // A picture that cannot be had drops the item. Passing null on would make the batch fill its
    // triangles with flat colour.
    if (p.mesh.texture && !(texture = p.textures.Get(*p.mesh.texture))) continue;
    p.batch.Draw(renderer_, texture, p.mesh, toPixels);
  }
}

void RenderBackend::SetDrawTap(DrawTap tap) { parts_->batch.SetTap(std::move(tap)); }

// Must run once per frame even if nothing changed: the strip cache waits for its frame count to
// move before it trusts a new scale.
void RenderBackend::EndFrame() {
  parts_->textures.EndFrame();
  parts_->text.EndFrame();
  if (parts_->strips) parts_->strips->EndFrame();
}

RenderStats RenderBackend::stats() const {
  const Parts& p = *parts_;
  return {p.lastCalls,        p.textures.size(), p.textures.uploads(),    p.text.labelCount(),
          p.text.fontCount(), p.text.renders(),  p.textures.scaledMade(), p.strips ? p.strips->made() : 0};
}

}  // namespace engine
