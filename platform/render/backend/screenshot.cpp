/*
 * Copies the renderer's output into a tightly packed, fully opaque RGBA image, and gives nothing
 * back if a side is below 1 or above kMaxImageSide or if SDL fails.
 */
#include "platform/render/backend/screenshot.h"

#include <SDL.h>

namespace engine {

std::optional<ImageRGBA> ReadRendererPixels(SDL_Renderer* renderer, std::string* error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    if (error) *error = "the picture is empty or too large (" + std::to_string(w) + "x" + std::to_string(h) + ")";
    return std::nullopt;
  }
  ImageRGBA image;
  image.width = w;
  image.height = h;
  // Widened before multiplying, so the product is not formed in int. Rows are w * 4 bytes apart,
  // the pitch passed to SDL below.
  image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
    if (error) *error = std::string("cannot read the picture back: ") + SDL_GetError();
    return std::nullopt;
  }
  // Windows have no alpha worth keeping; a PNG with holes in it would be wrong.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

}  // namespace engine
