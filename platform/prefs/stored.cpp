/*
 * Forwards each accessor's reads and writes to the static Prefs calls under its own key and
 * default, with switches going through the string calls.
 */
#include "platform/prefs/stored.h"

#include <cctype>

#include "platform/prefs/prefs.h"

namespace engine {

// Nothing separates prefix and number, so "Level1" + 2 and "Level" + 12 share the key "Level12".
std::string KeyOf(std::string_view prefix, int n) {
  std::string key(prefix);
  key += std::to_string(n);
  return key;
}

int StoredInt::get() const { return Prefs::GetInt(key_, def_); }
void StoredInt::set(int value) const { Prefs::SetInt(key_, value); }

float StoredFloat::get() const { return Prefs::GetFloat(key_, def_); }
void StoredFloat::set(float value) const { Prefs::SetFloat(key_, value); }

std::string StoredText::get() const { return Prefs::GetString(key_, def_); }
void StoredText::set(std::string_view value) const { Prefs::SetString(key_, value); }

bool StoredSwitch::get() const {
  const std::string text = Prefs::GetString(key_, def_ ? "true" : "false");
  constexpr std::string_view kTrue = "true";
  // Keeps the loop's index inside kTrue; "1" or an empty text gives false here, even when def_ is
  // true.
  if (text.size() != kTrue.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != kTrue[i]) return false;
  return true;
}

void StoredSwitch::set(bool value) const { Prefs::SetString(key_, value ? "True" : "False"); }

}  // namespace engine
