/*
 * Forwards each call to the shared table that Prefs holds, keeping no state of its own.
 */
#include "platform/prefs/shared_prefs.h"

#include "platform/prefs/prefs.h"

namespace engine {

// The table is looked up anew on every call; a kept reference would dangle once Prefs installs or
// closes stores.
int SharedPrefs::GetInt(std::string_view key, int def) { return Prefs::SharedTable().GetInt(key, def); }
float SharedPrefs::GetFloat(std::string_view key, float def) { return Prefs::SharedTable().GetFloat(key, def); }
std::string SharedPrefs::GetString(std::string_view key, std::string_view def) {
  return Prefs::SharedTable().GetString(key, def);
}
void SharedPrefs::SetInt(std::string_view key, int value) { Prefs::SharedTable().SetInt(key, value); }
void SharedPrefs::SetFloat(std::string_view key, float value) { Prefs::SharedTable().SetFloat(key, value); }
void SharedPrefs::SetString(std::string_view key, std::string_view value) {
  Prefs::SharedTable().SetString(key, value);
}
bool SharedPrefs::HasKey(std::string_view key) { return Prefs::SharedTable().HasKey(key); }
void SharedPrefs::DeleteKey(std::string_view key) { Prefs::SharedTable().DeleteKey(key); }
// Goes to the shared store alone, not to the one behind Prefs::Table().
void SharedPrefs::DeleteAll() { Prefs::SharedTable().DeleteAll(); }

}  // namespace engine
