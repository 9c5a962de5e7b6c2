/*
 * Holds a picture in memory as four bytes per pixel and tells the backend about changes through a
 * version counter. Pixel setters only write bytes, so a caller finishes a batch with Apply, while
 * Reinitialize, LoadImage and a real filter change bump the version themselves. Width, height and
 * the byte count are kept consistent by checking or clamping sizes before they are stored.
 */
#include "platform/render/texture2d.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/data/image_codec.h"

namespace engine {
namespace {
// Incremented before use, so the first texture gets id 1; atomic, so textures constructed on
// different threads still get distinct ids.
std::atomic<uint64_t> g_nextTextureId{0};

// The two range tests come first so that lround sees only values between 0 and 1; 0.5 gives 127.5,
// which rounds to 128.
uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

int ClampSide(int side, const char* what) {
  if (side >= 0 && side <= kMaxImageSide) return side;
  Debug::LogError(std::string("Texture2D: ") + what + " " + std::to_string(side) + " out of range 0.." +
                  std::to_string(kMaxImageSide));
  return std::clamp(side, 0, kMaxImageSide);
}
}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, Color32 fill) {
  return std::make_shared<Texture2D>(width, height, fill);
}

// The limits are tested before the product, and the size_t casts keep the multiplication out of
// int. A 2 by 3 picture must bring exactly 24 bytes. On a mismatch the caller's vector has not
// been moved from.
std::shared_ptr<Texture2D> Texture2D::FromRawPixels(int width, int height, std::vector<uint8_t>&& rgba) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return nullptr;
  // Starting at 0 by 0 avoids filling a buffer that the move would replace at once.
  auto texture = std::make_shared<Texture2D>(0, 0);
  texture->width_ = width;
  texture->height_ = height;
  texture->pixels_ = std::move(rgba);
  return texture;
}

Texture2D::Texture2D(int width, int height, Color32 fill) : id_(++g_nextTextureId) {
  Reinitialize(width, height, fill);
  // Reinitialize has already bumped the counter, so this puts a new texture back at version 1.
  version_ = 1;
}

void Texture2D::SetFilterMode(FilterMode mode) {
  // Setting the same mode again keeps the version, which spares the backend a needless upload.
  if (filter_ == mode) return;
  filter_ = mode;
  ++version_;  // the backend creates its copy with the sampling mode baked in
}

void Texture2D::Reinitialize(int width, int height, Color32 fill) {
  width_ = ClampSide(width, "width");
  height_ = ClampSide(height, "height");
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  // Pictures read back from the disk cache are made this way before their
  // pixels are copied in: a plain clear must not cost a pass per byte.
  if (fill.r == fill.g && fill.g == fill.b && fill.b == fill.a) {
    // Applies when all four bytes agree, as in clear or opaque white; opaque black has a different
    // alpha and takes the per-pixel loop.
    pixels_.assign(count * 4, fill.r);
  } else {
    pixels_.resize(count * 4);
    const uint8_t quad[4] = {fill.r, fill.g, fill.b, fill.a};
    for (size_t i = 0; i < count; ++i) std::memcpy(pixels_.data() + i * 4, quad, 4);
  }
  ++version_;
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  // Index does no range check, so this test is what keeps the writes inside the buffer.
  if (!Inside(x, y)) return;
  const size_t i = Index(x, y);
  pixels_[i + 0] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
  pixels_[i + 3] = c.a;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (!Inside(x, y)) return {};
  const size_t i = Index(x, y);
  return {pixels_[i + 0], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

namespace {
bool SizeMatches(size_t got, size_t want, const char* what) {
  if (got == want) return true;
  Debug::LogError(std::string("Texture2D::") + what + ": " + std::to_string(got) + " values for " +
                  std::to_string(want));
  return false;
}
}  // namespace

bool Texture2D::SetPixels(std::span<const Color> colors) {
  // The buffer holds four bytes per pixel, so the list is compared with a quarter of its length,
  // before anything is written.
  if (!SizeMatches(colors.size(), pixels_.size() / 4, "SetPixels")) return false;
  for (size_t i = 0; i < colors.size(); ++i) {
    const Color32 c = Color32::From(colors[i]);
    pixels_[i * 4 + 0] = c.r;
    pixels_[i * 4 + 1] = c.g;
    pixels_[i * 4 + 2] = c.b;
    pixels_[i * 4 + 3] = c.a;
  }
  return true;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
  if (!SizeMatches(colors.size(), pixels_.size() / 4, "SetPixels32")) return false;
  for (size_t i = 0; i < colors.size(); ++i) {
    pixels_[i * 4 + 0] = colors[i].r;
    pixels_[i * 4 + 1] = colors[i].g;
    pixels_[i * 4 + 2] = colors[i].b;
    pixels_[i * 4 + 3] = colors[i].a;
  }
  return true;
}

bool Texture2D::SetRawPixels(std::span<const uint8_t> rgba) {
  if (!SizeMatches(rgba.size(), pixels_.size(), "SetRawPixels")) return false;
  // Copies into the existing buffer, whose length the check above has matched; the version waits
  // for Apply.
  std::copy(rgba.begin(), rgba.end(), pixels_.begin());
  return true;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  std::string error;
  std::optional<ImageRGBA> image = DecodeImage(bytes, &error);
  if (!image) {
    Debug::LogWarning("Texture2D::LoadImage: " + error);
    return false;
  }
  // The codec promises this; a picture that breaks it must not reach the backend.
  const size_t want = static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4;
  if (image->width < 1 || image->height < 1 || image->width > kMaxImageSide || image->height > kMaxImageSide ||
      image->pixels.size() != want) {
    Debug::LogWarning("Texture2D::LoadImage: decoder gave an inconsistent picture");
    return false;
  }
  // Nothing in the texture is touched until decoding and the checks have passed, which is how a
  // failed load leaves the old picture intact.
  width_ = image->width;
  height_ = image->height;
  pixels_ = std::move(image->pixels);
  Apply();
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  // A side of 0 leaves nothing to encode. Otherwise the pixels are copied into the image, so the
  // texture keeps its own.
  if (width_ == 0 || height_ == 0) return {};
  ImageRGBA image{width_, height_, pixels_};
  return EncodePng(image);
}

}  // namespace engine
