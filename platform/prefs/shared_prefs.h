#pragma once
// The platform's default shared preferences (table shared_prefs), where the
// consent kit keeps IABTCF_PurposeConsents. Same calls and rules as Prefs, and
// installed together with it (Prefs::Install / Prefs::Open).
#include <string>
#include <string_view>

namespace engine {

class SharedPrefs {
 public:
  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
};

}  // namespace engine
