/*
 * Asks the SDL library loaded at run time, not the headers compiled against.
 */
#include "platform/system/backend/sdl_version.h"

#include <SDL.h>

namespace engine {
std::string SdlVersionText() {
  SDL_version v;
  SDL_GetVersion(&v);
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}
}  // namespace engine
