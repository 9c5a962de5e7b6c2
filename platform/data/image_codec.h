#pragma once
// Pictures as plain RGBA8 pixels, and their PNG/JPEG file forms. Decoding is
// bounded so that a hostile download cannot make the game allocate gigabytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct ImageRGBA {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes: R, G, B, A; rows top to bottom
};

inline constexpr int kMaxImageSide = 4096;
inline constexpr size_t kMaxImageFileBytes = 16u * 1024 * 1024;

// PNG or JPEG bytes (told apart by their signature). Gives nullopt for other
// formats, damaged data, files over kMaxImageFileBytes and pictures wider or
// taller than kMaxImageSide; the size is checked from the file header before
// any pixel memory is allocated. When `error` is given it receives the reason.
std::optional<ImageRGBA> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Lossless PNG of the picture; empty (with an error logged) when the picture is
// not 1..kMaxImageSide on each side or its pixel count does not match.
std::vector<uint8_t> EncodePng(const ImageRGBA& image);

// JPEG at quality 0..100 (alpha dropped); empty on the same failures as EncodePng.
std::vector<uint8_t> EncodeJpeg(const ImageRGBA& image, int quality);

}  // namespace engine
