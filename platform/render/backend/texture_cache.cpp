#include "platform/render/backend/texture_cache.h"

#include <SDL.h>

#include <string>

#include "platform/core/log.h"
#include "platform/render/texture2d.h"

namespace engine {

TextureCache::~TextureCache() { Clear(); }

SDL_Texture* TextureCache::Get(const Texture2D& source) {
  if (source.width() <= 0 || source.height() <= 0) return nullptr;
  Entry& e = entries_[source.id()];
  e.lastUsed = frame_;
  if (e.version != source.version()) {
    e.version = source.version();
    e.failed = !Upload(source, e);
  }
  return e.failed ? nullptr : e.texture;
}

bool TextureCache::Upload(const Texture2D& source, Entry& e) {
  const int w = source.width(), h = source.height();
  if (source.pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
  if (e.texture && (e.width != w || e.height != h)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!e.texture) {
      Debug::LogError("Render: cannot create a " + std::to_string(w) + "x" + std::to_string(h) +
                      " texture: " + SDL_GetError());
      return false;
    }
    e.width = w;
    e.height = h;
  }
  // An opaque picture blends to itself; copying it is several times faster.
  // The batch blends it still when a vertex colour fades it.
  bool opaque = true;
  const auto& px = source.pixels();
  for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
  SDL_SetTextureBlendMode(e.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // The software renderer has always drawn the world with nearest sampling
  // (its triangle filler knows no other), and the pictures are made for that
  // look; its rectangle copies would blur them, so they sample nearest too.
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_SetTextureScaleMode(
      e.texture, source.filterMode() == FilterMode::Point || software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (SDL_UpdateTexture(e.texture, nullptr, source.pixels().data(), w * 4) != 0) {
    Debug::LogError(std::string("Render: texture upload failed: ") + SDL_GetError());
    return false;
  }
  ++uploads_;
  return true;
}

void TextureCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEveryFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::Clear() {
  for (auto& [id, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  entries_.clear();
}

}  // namespace engine
