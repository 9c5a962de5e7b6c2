/*
 * Keeps SDL textures in step with the pixels of Texture2D objects, and on request holds resized,
 * tinted copies of parts of them. Get comes first for a picture: it uploads when the version
 * differs and remembers failure. Scaled then relies on that entry being current, and builds a copy
 * after requests in two consecutive frames. EndFrame advances the counter behind both that test
 * and the eviction sweep, so it has to run once per frame.
 */
#include "platform/render/backend/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/render/texture2d.h"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (SDL_Window* window = software_ ? SDL_RenderGetWindow(renderer_) : nullptr) {
    const Uint32 f = SDL_GetWindowPixelFormat(window);
    // The buffers here use a pitch of w * 4, so a window format is accepted only at four bytes per
    // pixel. One with alpha is passed over, leaving OpaqueFormat on RGBA32.
    if (f != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_ALPHA(f) && SDL_BYTESPERPIXEL(f) == 4) windowFormat_ = f;
  }
}

// The renderer must still exist here, since SDL destroys a renderer's textures along with it.
TextureCache::~TextureCache() { Clear(); }

uint32_t TextureCache::OpaqueFormat() const {
  return windowFormat_ ? windowFormat_ : static_cast<uint32_t>(SDL_PIXELFORMAT_RGBA32);
}

namespace {
// RGBA bytes into a new texture of `format`.
SDL_Texture* Made(SDL_Renderer* r, Uint32 format, int w, int h, const uint8_t* rgba) {
  // On success the caller owns the texture; the later failure paths destroy it before returning
  // null. `format` must take four bytes per pixel to match the pitch used below.
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  std::vector<uint8_t> converted;
  const uint8_t* data = rgba;
  if (format != SDL_PIXELFORMAT_RGBA32) {
    converted.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, format, converted.data(), w * 4) != 0) {
      SDL_DestroyTexture(t);
      return nullptr;
    }
    data = converted.data();
  }
  if (SDL_UpdateTexture(t, nullptr, data, w * 4) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  return t;
}
}  // namespace

SDL_Texture* TextureCache::Get(const Texture2D& source) {
  if (source.width() <= 0 || source.height() <= 0) return nullptr;
  Entry& e = entries_[source.id()];
  e.lastUsed = frame_;
  if (e.version != source.version()) {
    e.version = source.version();
    // The version is stored before the outcome is known, so a failed upload is not tried again
    // until the source changes version.
    e.failed = !Upload(source, e);
  }
  return e.failed ? nullptr : e.texture;
}

SDL_Texture* TextureCache::Scaled(const Texture2D& source, const SDL_Rect& texels, int w, int h,
                                  const SDL_Color& tint) {
  auto it = entries_.find(source.id());
  // Requires a successful Get for this same version. Upload has then checked that the pixel array
  // covers width * height * 4 bytes, which MakeScaled relies on when indexing it.
  if (it == entries_.end() || it->second.failed || it->second.version != source.version()) return nullptr;
  Entry& e = it->second;
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxScaledPixels) return nullptr;
  // Comparing against e.width - texels.w avoids the overflow that texels.x + texels.w could run
  // into.
  if (texels.w <= 0 || texels.h <= 0 || texels.x < 0 || texels.y < 0 || texels.x > e.width - texels.w ||
      texels.y > e.height - texels.h)
    return nullptr;
  ScaledCopy* found = nullptr;
  for (ScaledCopy& s : e.scaled)
    if (s.x == texels.x && s.y == texels.y && s.tw == texels.w && s.th == texels.h && s.w == w && s.h == h &&
        s.r == tint.r && s.g == tint.g && s.b == tint.b) {
      found = &s;
      break;
    }
  if (!found) {
    // A full list gives up its least recently requested copy, so the vector stays within
    // kMaxScaledPerTexture.
    if (e.scaled.size() >= kMaxScaledPerTexture) {
      auto oldest = std::min_element(e.scaled.begin(), e.scaled.end(),
                                     [](const ScaledCopy& a, const ScaledCopy& b) { return a.lastUsed < b.lastUsed; });
      if (oldest->texture) SDL_DestroyTexture(oldest->texture);
      e.scaled.erase(oldest);
    }
    // The first request just records the size and tint with a null texture; the caller draws the
    // ordinary way meanwhile.
    e.scaled.push_back({texels.x, texels.y, texels.w, texels.h, w, h, tint.r, tint.g, tint.b, nullptr, frame_});
    return nullptr;
  }
  // True only when the last request was in the frame just before. In frame 10, a stamp of 9
  // passes, 8 is too old, and 10 means a repeat within the same frame. The stamp must therefore be
  // updated after this test.
  const bool askedBefore = found->lastUsed + 1 >= frame_ && found->lastUsed < frame_;
  if (!found->texture && askedBefore) found->texture = MakeScaled(source, *found);
  found->lastUsed = frame_;
  return found->texture;
}

// Nearest texel of each pixel's centre, the way the renderer scales, times
// the tint the way it modulates (c * m / 255).
SDL_Texture* TextureCache::MakeScaled(const Texture2D& source, const ScaledCopy& s) {
  const auto& px = source.pixels();
  const size_t sw = static_cast<size_t>(source.width());
  std::vector<int> cols(static_cast<size_t>(s.w));
  // Source columns are worked out once and reused for each row. Two texels over four pixels give
  // 0, 0, 1, 1; four texels over two pixels give 1 and 3. The quotient stays below s.tw, so the
  // index stays inside the requested part. The product is 64-bit to avoid overflow.
  for (int x = 0; x < s.w; ++x)
    cols[static_cast<size_t>(x)] = s.x + static_cast<int>((2 * static_cast<int64_t>(x) + 1) * s.tw / (2 * s.w));
  std::vector<uint8_t> out(static_cast<size_t>(s.w) * static_cast<size_t>(s.h) * 4);
  bool opaque = true;
  for (int y = 0; y < s.h; ++y) {
    const size_t sy = static_cast<size_t>(s.y + static_cast<int>((2 * static_cast<int64_t>(y) + 1) * s.th / (2 * s.h)));
    const uint8_t* row = px.data() + sy * sw * 4;
    uint8_t* dst = out.data() + static_cast<size_t>(y) * static_cast<size_t>(s.w) * 4;
    for (int x = 0; x < s.w; ++x, dst += 4) {
      const uint8_t* t = row + static_cast<size_t>(cols[static_cast<size_t>(x)]) * 4;
      // Integer division rounds down: 200 under a tint of 128 becomes 25600 / 255 = 100, while a
      // tint of 255 leaves the value as it was.
      dst[0] = static_cast<uint8_t>(t[0] * s.r / 255);
      dst[1] = static_cast<uint8_t>(t[1] * s.g / 255);
      dst[2] = static_cast<uint8_t>(t[2] * s.b / 255);
      dst[3] = t[3];
      // Judged on the texels sampled, so an opaque part of a partly transparent picture still gets
      // the faster opaque format and no blending.
      opaque = opaque && t[3] == 255;
    }
  }
  SDL_Texture* t =
      Made(renderer_, opaque ? OpaqueFormat() : static_cast<uint32_t>(SDL_PIXELFORMAT_RGBA32), s.w, s.h, out.data());
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  ++scaledMade_;
  return t;
}

void TextureCache::DropScaled(Entry& e) {
  for (ScaledCopy& s : e.scaled)
    if (s.texture) SDL_DestroyTexture(s.texture);
  e.scaled.clear();
}

// Sizes requested once have a record but no texture, and are left out of the count.
size_t TextureCache::scaledKept() const {
  size_t n = 0;
  for (const auto& [id, e] : entries_)
    for (const ScaledCopy& s : e.scaled) n += s.texture ? 1 : 0;
  return n;
}

// Brings the entry's texture up to date, reusing it when size and format still fit. After a false
// return the entry may still hold an older texture, which Get hides through the failed flag.
bool TextureCache::Upload(const Texture2D& source, Entry& e) {
  DropScaled(e);  // they show the old pixels
  const int w = source.width(), h = source.height();
  const auto& px = source.pixels();
  if (px.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
  // An opaque picture blends to itself; copying it is several times faster
  // (and on the software renderer faster still in the window's own format).
  // The batch blends it still when a vertex colour fades it.
  bool opaque = true;
  // Starts at the first alpha byte, steps pixel by pixel and stops at the first value other than
  // 255.
  for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
  const uint32_t format = opaque ? OpaqueFormat() : static_cast<uint32_t>(SDL_PIXELFORMAT_RGBA32);
  if (e.texture && (e.width != w || e.height != h || e.format != format)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!e.texture) {
      Debug::LogError("Render: cannot create a " + std::to_string(w) + "x" + std::to_string(h) +
                      " texture: " + SDL_GetError());
      return false;
    }
    e.width = w;
    e.height = h;
    e.format = format;
  }
  // Set on reuse too: without a window format, opaque and translucent pictures share RGBA32, so
  // the same texture may switch between the modes.
  SDL_SetTextureBlendMode(e.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // The software renderer has always drawn the world with nearest sampling
  // (its triangle filler knows no other), and the pictures are made for that
  // look; its rectangle copies would blur them, so they sample nearest too.
  SDL_SetTextureScaleMode(
      e.texture, source.filterMode() == FilterMode::Point || software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const uint8_t* data = px.data();
  if (format != SDL_PIXELFORMAT_RGBA32) {
    // The buffer is a member so that its storage is reused by later uploads.
    converted_.resize(px.size());
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4, format, converted_.data(), w * 4) != 0)
      return false;
    data = converted_.data();
  }
  if (SDL_UpdateTexture(e.texture, nullptr, data, w * 4) != 0) {
    Debug::LogError(std::string("Render: texture upload failed: ") + SDL_GetError());
    return false;
  }
  ++uploads_;
  return true;
}

void TextureCache::EndFrame() {
  ++frame_;
  // Sweeping at intervals makes eviction later than the limit: a texture last drawn in frame 10
  // has age 290 at frame 300 and stays, then goes at frame 360 with age 350.
  if (frame_ % kSweepEveryFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (frame_ - e.lastUsed > kEvictAfterFrames) {
      // Entries hold raw pointers and have no destructor to free them, so textures must be
      // destroyed before the erase.
      DropScaled(e);
      if (e.texture) SDL_DestroyTexture(e.texture);
      it = entries_.erase(it);
      continue;
    }
    // Scaled copies have a shorter limit than their texture, so sizes left behind by a resize go
    // while the picture itself stays in use.
    for (auto s = e.scaled.begin(); s != e.scaled.end();) {
      if (frame_ - s->lastUsed > kScaledEvictAfterFrames) {
        if (s->texture) SDL_DestroyTexture(s->texture);
        s = e.scaled.erase(s);
      } else {
        ++s;
      }
    }
    ++it;
  }
}

void TextureCache::Clear() {
  for (auto& [id, e] : entries_) {
    DropScaled(e);
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  entries_.clear();
}

}  // namespace engine
