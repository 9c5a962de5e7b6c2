#pragma once
// PNG bytes for the tests that serve pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/image_codec.h"

namespace test {

// A w x h picture whose red channel is `red`, opaque.
inline std::string PngBytes(int w, int h, uint8_t red = 0) {
  engine::ImageRGBA img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255)};
  for (size_t i = 0; i < img.pixels.size(); i += 4) img.pixels[i] = red;
  const auto bytes = engine::EncodePng(img);
  return {bytes.begin(), bytes.end()};
}

// A well-formed PNG header (checksum and all) claiming `width` x 1 pixels: the
// encoder refuses to make a picture that wide, so a 1 x 1 one is widened.
inline std::string PngClaimingWidth(uint32_t width) {
  std::string png = PngBytes(1, 1);
  for (int i = 0; i < 4; ++i) png[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
  uint32_t crc = 0xFFFFFFFFu;  // over the chunk type and data: bytes 12..28
  for (size_t i = 12; i < 29; ++i) {
    crc ^= static_cast<uint8_t>(png[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  return png;
}

}  // namespace test
