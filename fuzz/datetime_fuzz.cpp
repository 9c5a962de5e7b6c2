// Date-time text and instants. Text that parses must be in the canonical form,
// so it prints back unchanged; any instant must survive text and seconds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/data/date_time.h"
#include "platform/data/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto parsed = engine::DateTime::Parse(text)) {
    if (!parsed->IsValid() || parsed->ToString() != text) std::abort();
    if (engine::DateTime::FromUnix(parsed->ToUnix()) != *parsed) std::abort();
  }

  // The same bytes read as numbers drive the arithmetic.
  int64_t seconds = 0;
  double delta = 0;
  std::memcpy(&seconds, data, size < sizeof seconds ? size : sizeof seconds);
  if (size >= sizeof seconds + sizeof delta) std::memcpy(&delta, data + sizeof seconds, sizeof delta);
  const engine::DateTime t = engine::DateTime::FromUnix(seconds);
  if (!t.IsValid()) std::abort();
  const auto again = engine::DateTime::Parse(t.ToString());
  if (!again || *again != t) std::abort();
  const engine::DateTime moved = t.AddSeconds(delta);
  if (!moved.IsValid()) std::abort();
  (void)engine::SecondsBetween(t, moved);

  // Integer and switch text share the "reject what you cannot read" rule.
  int value = 0;
  if (engine::ParseInt(text, value) && engine::FormatInteger(value) != text) {
    // Only a sign or leading zeros may be dropped.
    if (text.empty() || (text[0] != '+' && text[0] != '0' && text.substr(0, 2) != "-0")) std::abort();
  }
  bool flag = false;
  if (engine::ParseBool(text, flag) && engine::ToUpper(engine::FormatBool(flag)) != engine::ToUpper(text)) std::abort();
  (void)engine::FormatGeneral(delta, static_cast<int>(seconds & 31));
  return 0;
}
