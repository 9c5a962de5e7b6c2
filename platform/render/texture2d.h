#pragma once
// A picture kept on the CPU as RGBA8, rows top to bottom. The backend uploads
// it and uploads again whenever version() changes, which Apply() (and a load)
// bumps; pixel writes before Apply() are not seen on screen.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(Color c);  // clamped to 0..1, rounded
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

enum class FilterMode { Point, Bilinear };

class Texture2D {
 public:
  // A texture of the given size filled with `fill`. Sides are limited to
  // 0..kMaxImageSide; a size out of range logs an error and is clamped.
  static std::shared_ptr<Texture2D> Create(int width, int height, Color32 fill = {0, 0, 0, 0});
  // A texture that takes `rgba` (4 bytes a pixel, rows from the top) as its
  // pixels without copying them, as a picture read back from disk is. Null
  // when a side is out of 1..kMaxImageSide or the length does not match.
  static std::shared_ptr<Texture2D> FromRawPixels(int width, int height, std::vector<uint8_t>&& rgba);
  Texture2D(int width, int height, Color32 fill = {0, 0, 0, 0});
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Never reused in a run, so the backend can key its upload cache on it.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode);

  // Pixel coordinates start at the top-left corner, y down, like the stored
  // rows. Writes outside the picture are ignored; reads outside it give clear.
  void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }
  void SetPixel32(int x, int y, Color32 c);
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  Color32 GetPixel32(int x, int y) const;
  // The whole picture, width*height values row by row from the top. A list of
  // another length logs an error and changes nothing; returns whether it applied.
  bool SetPixels(std::span<const Color> colors);
  bool SetPixels32(std::span<const Color32> colors);
  // Raw RGBA bytes, 4 per pixel.
  bool SetRawPixels(std::span<const uint8_t> rgba);
  std::span<const uint8_t> pixels() const { return pixels_; }
  // Changes the size; the content becomes `fill`.
  void Reinitialize(int width, int height, Color32 fill = {0, 0, 0, 0});

  // Publishes the pixel writes to the backend.
  void Apply() { ++version_; }

  // PNG or JPEG bytes: on success the texture takes the picture's size and
  // pixels and is applied; on failure it logs a warning and is left unchanged.
  bool LoadImage(std::span<const uint8_t> bytes);
  // Empty when the texture has no pixels or the encoder fails.
  std::vector<uint8_t> EncodeToPNG() const;

 private:
  size_t Index(int x, int y) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  FilterMode filter_ = FilterMode::Bilinear;
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace engine
