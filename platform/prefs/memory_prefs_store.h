#pragma once
// A store that lives only as long as the process: unit tests, and the fallback
// when the data dir cannot hold a file.
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/prefs/prefs_store.h"

namespace engine {

class MemoryPrefsStore final : public PrefsStore {
 public:
  int GetInt(std::string_view key, int def) override;
  float GetFloat(std::string_view key, float def) override;
  std::string GetString(std::string_view key, std::string_view def) override;

  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  using Value = std::variant<int, float, std::string>;
  template <class T>
  const T* Find(std::string_view key) const;
  void Put(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
