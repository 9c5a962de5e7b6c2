#pragma once
// Reading back what a renderer has drawn, for screenshots.
#include <optional>

#include "platform/data/image_codec.h"

struct SDL_Renderer;

namespace engine {

// The pixels of the renderer's current target as RGBA rows from the top;
// empty (with the reason in `error`) when SDL cannot read them.
std::optional<ImageRGBA> ReadRendererPixels(SDL_Renderer* renderer, std::string* error = nullptr);

}  // namespace engine
