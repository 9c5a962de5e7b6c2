/*
 * Turns UI text into white SDL textures through SDL_ttf and keeps them between frames. Get is the
 * way in: it makes sure a font is available, finds the entry by the text's instance id and renders
 * again when the shown content or size differs. Rendering borrows an open font from a second map
 * keyed by size and boldness. Both maps stamp entries with a frame counter that EndFrame advances,
 * and its periodic sweep frees what has gone stale.
 */
#include "platform/render/backend/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer, std::optional<FontFiles> fonts)
    : renderer_(renderer), files_(std::move(fonts)), looked_(files_.has_value()) {}

// Fonts must be closed before TTF_Quit, so Clear comes first.
TextCache::~TextCache() {
  Clear();
  if (ttfUp_) TTF_Quit();
}

bool TextCache::Ready() {
  if (!looked_) {
    looked_ = true;
    files_ = LocateDejaVuSans();
  }
  if (files_ && !ttfUp_) {
    ttfUp_ = TTF_Init() == 0;
    if (!ttfUp_) {
      if (!reported_) Debug::LogError(std::string("Text: cannot start SDL_ttf: ") + TTF_GetError());
      // Dropping the files sends this call and later ones into the branch below, where reported_
      // holds back a second message.
      reported_ = true;
      files_.reset();
    }
  }
  if (!files_) {
    if (!reported_)
      Debug::LogError("Text: no DejaVu Sans font found (install fonts-dejavu-core); text will not be drawn");
    reported_ = true;
    return false;
  }
  return true;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  // Size 24 gives key 48 for regular and 49 for bold, so the two styles cannot collide.
  const int key = pixelSize * 2 + (bold ? 1 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.font;
  }
  const bool ownBold = bold && !files_->bold.empty();
  const std::string& path = ownBold ? files_->bold : files_->regular;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    // Unreadable file: give up on text for good rather than retry per frame.
    Debug::LogError("Text: cannot open font " + path + ": " + TTF_GetError() + "; text will not be drawn");
    reported_ = true;
    files_.reset();
    return nullptr;
  }
  // Regular and bold have separate handles even when they share a file, so this style does not
  // leak into regular text.
  if (bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_[key] = {font, frame_};
  return font;
}

void TextCache::Release(Entry& e) {
  if (e.label.texture) SDL_DestroyTexture(e.label.texture);
  e.label = {};
}

void TextCache::Render(const Text& text, Entry& e) {
  Release(e);
  e.failed = false;
  e.text = text.text();
  e.bold = text.bold();
  e.alignment = text.alignment();
  if (e.text.empty() || !files_) return;
  TTF_Font* font = Font(e.pixelSize, e.bold);
  if (!font) return;
  static constexpr int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
  // Anchors run left, centre, right within a row, so the remainder is the column: 5 % 3 = 2 aligns
  // right.
  TTF_SetFontWrappedAlign(font, kAlign[static_cast<int>(e.alignment) % 3]);
  // A wrap length of 0 breaks lines at '\n' only.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  ++renders_;
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (!texture) {
    Debug::LogWarning("Text '" + text.name() + "': cannot draw at " + std::to_string(e.pixelSize) +
                      " px: " + SDL_GetError());
    e.failed = true;
  } else {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    e.label = {texture, surface->w, surface->h};
  }
  if (surface) SDL_FreeSurface(surface);
}

// The pointer refers into the map entry, so it holds until that label is rendered again, swept or
// cleared.
const TextCache::Label* TextCache::Get(const Text& text, int pixelSize) {
  if (text.text().empty() || !Ready()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  Entry& e = labels_[text.instanceId()];
  e.lastUsed = frame_;
  if (e.version != text.version() || e.pixelSize != pixelSize) {
    // A version bump with equal content just records the new version and keeps the texture. That
    // also keeps a failed render from being retried until content or size changes.
    const bool same = e.version != 0 && e.pixelSize == pixelSize && e.bold == text.bold() &&
                      e.alignment == text.alignment() && e.text == text.text();
    e.version = text.version();
    if (!same) {
      e.pixelSize = pixelSize;
      Render(text, e);
    }
  }
  if (e.pixelSize == pixelSize && e.failed) return nullptr;
  return e.label.texture ? &e.label : nullptr;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEveryFrames != 0) return;
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      Release(it->second);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
  // A font's stamp moves when a label is rendered, not when it is drawn. A long unchanged label
  // therefore outlives its font, which Font reopens when needed.
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextCache::Clear() {
  for (auto& [id, e] : labels_) Release(e);
  labels_.clear();
  for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
  fonts_.clear();
}

}  // namespace engine
