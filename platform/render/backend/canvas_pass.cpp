/*
 * Draws the UI canvases by turning each shown graphic into a mesh in pixel coordinates and handing
 * it to the shared batch. Draw first gathers the selectable tints, then maps and clips one root
 * canvas at a time and walks its objects in draw order. DrawObject picks the mesh builder by the
 * graphic's type and finds its texture. The mesh and the tint list are members reused between
 * draws, so they are refilled before use.
 */
#include "platform/render/backend/canvas_pass.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/backend/geometry_batch.h"
#include "platform/render/backend/text_cache.h"
#include "platform/render/backend/texture_cache.h"
#include "platform/render/backend/ui_mesh.h"
#include "platform/render/drawable.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SDL_Rect ClipOf(const Rect& viewport) {
  const int x0 = static_cast<int>(std::lround(viewport.x)), y0 = static_cast<int>(std::lround(viewport.y));
  const int x1 = static_cast<int>(std::lround(viewport.x + viewport.width));
  const int y1 = static_cast<int>(std::lround(viewport.y + viewport.height));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// One scan per draw saves searching for a selectable at each graphic. The raw pointers are rebuilt
// on each pass and not used beyond it.
void CanvasPass::CollectTints() {
  tints_.clear();
  for (Component* c : detail::AllComponents()) {
    auto* s = dynamic_cast<Selectable*>(c);
    if (!s || !detail::Dispatch::Live(*s)) continue;
    if (const Graphic* g = s->targetGraphic.get()) tints_.emplace_back(g, s->tint());
  }
}

// The first selectable collected wins if two target the same graphic; white leaves the colour as
// it is.
Color CanvasPass::TintOf(const Graphic& g) const {
  for (const auto& [target, tint] : tints_)
    if (target == &g) return tint;
  return Color::White();
}

void CanvasPass::Draw(SDL_Renderer* renderer, int width, int height) {
  const auto& canvases = Canvas::all();
  if (canvases.empty()) return;
  CollectTints();
  for (Canvas* canvas : canvases) {
    if (!detail::IsShown(*canvas) || !canvas->isRootCanvas()) continue;
    const CanvasMapping mapping = CanvasMapping::For(canvas->referenceResolution, width, height);
    if (!mapping.valid()) continue;
    const SDL_Rect clip = ClipOf(mapping.viewport());
    SDL_RenderSetClipRect(renderer, &clip);
    canvas->ForEachInDrawOrder(
        [&](GameObject& go, const RectFrame& frame) { DrawObject(renderer, go, frame, mapping); });
  }
  // Lifts the clip so that later drawing is not confined to the last canvas.
  SDL_RenderSetClipRect(renderer, nullptr);
}

void CanvasPass::DrawObject(SDL_Renderer* renderer, GameObject& go, const RectFrame& frame,
                            const CanvasMapping& mapping) {
  // The RectTransform is looked up once, at the first shown graphic, so objects without one skip
  // the lookup.
  bool laidOut = false, checked = false;
  for (const auto& owned : go.components()) {
    auto* g = dynamic_cast<Graphic*>(owned.get());
    if (!g || !detail::IsShown(*g)) continue;
    if (!checked) {
      checked = true;
      laidOut = go.GetComponent<RectTransform>() != nullptr;
    }
    if (!laidOut) return;
    const Color color = Multiply(g->color(), TintOf(*g));
    // Written this way to skip NaN as well as zero and negative alpha.
    if (!(color.a > 0)) continue;
    const Affine2D toPixels = WidgetToPixels(frame, mapping);
    mesh_.Clear();
    SDL_Texture* texture = nullptr;
    if (auto* image = dynamic_cast<Image*>(g)) {
      AppendImage(mesh_, *image, frame.rect, toPixels, color);
    } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
      AppendRawImage(mesh_, *raw, frame.rect, toPixels, color);
    } else if (auto* text = dynamic_cast<Text*>(g)) {
      // Text is rasterised at its final pixel size and measured back in canvas units: font size 20
      // at scale 1.5 is rendered at 30, and a label 90 pixels wide counts as 60 units.
      const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text->fontSize()) * mapping.scale));
      const TextCache::Label* label = text_.Get(*text, pixelSize);
      if (!label) continue;
      const Vector2 size{static_cast<float>(label->width) / mapping.scale,
                         static_cast<float>(label->height) / mapping.scale};
      AppendTextQuad(mesh_, frame.rect, text->alignment(), size, toPixels, color);
      texture = label->texture;
    }
    // A mesh that names a texture is skipped if that texture cannot be had; one without is drawn
    // with a null texture.
    if (mesh_.texture) {
      texture = textures_.Get(*mesh_.texture);
      if (!texture) continue;
    }
    // Identity, because the vertices were already transformed by toPixels.
    batch_.Draw(renderer, texture, mesh_, Affine2D{});
  }
}

}  // namespace engine
