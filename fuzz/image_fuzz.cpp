// Image bytes from anywhere. A decoded picture must be within the size limits
// with exactly its pixel count, and a small one must survive a PNG round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/data/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Debug::SetQuiet(true), true);
  (void)quiet;
  const auto image = engine::DecodeImage({data, size});
  if (!image) return 0;
  if (image->width < 1 || image->height < 1 || image->width > engine::kMaxImageSide ||
      image->height > engine::kMaxImageSide)
    std::abort();
  if (image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) std::abort();
  if (image->pixels.size() <= 64 * 64 * 4) {
    const auto png = engine::EncodePng(*image);
    const auto back = engine::DecodeImage(png);
    if (!back || back->pixels != image->pixels) std::abort();
  }
  return 0;
}
