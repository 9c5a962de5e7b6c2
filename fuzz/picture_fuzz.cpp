// A stored campaign picture from anywhere: the text of the preference, which
// should be Base64 of a PNG. Decoding either refuses it or gives a picture
// within the size limits, and a small one stored again reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/data/base64.h"
#include "platform/data/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Debug::SetQuiet(true), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> bytes;
  if (!engine::Base64Decode(text, bytes)) return 0;
  const auto image = engine::DecodeImage(bytes);
  if (!image) return 0;
  if (image->width < 1 || image->height < 1 || image->width > engine::kMaxImageSide ||
      image->height > engine::kMaxImageSide)
    std::abort();
  if (image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) std::abort();
  if (image->pixels.size() <= 64 * 64 * 4) {
    const std::string stored = engine::Base64Encode(engine::EncodePng(*image));
    std::vector<uint8_t> back;
    if (!engine::Base64Decode(stored, back)) std::abort();
    const auto again = engine::DecodeImage(back);
    if (!again || again->pixels != image->pixels) std::abort();
  }
  return 0;
}
