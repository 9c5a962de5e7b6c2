// Any text: the strict decoder accepts only canonical Base64, so whatever it
// accepts must encode back to the very same text. Any bytes: encoding and
// decoding must give them back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> decoded;
  if (engine::Base64Decode(text, decoded)) {
    if (engine::Base64Encode(decoded) != text) std::abort();
  } else if (!decoded.empty()) {
    std::abort();
  }

  const std::string encoded = engine::Base64Encode({data, size});
  std::vector<uint8_t> back;
  if (!engine::Base64Decode(encoded, back)) std::abort();
  if (back.size() != size || !std::equal(back.begin(), back.end(), data)) std::abort();
  return 0;
}
