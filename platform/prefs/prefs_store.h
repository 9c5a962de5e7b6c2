#pragma once
// One table of typed preference values (int, float, string) by key. Every read
// names its default, which it gets back when the key is missing or was stored
// with another type. Implementations log their own failures and never throw.
#include <string>
#include <string_view>

namespace engine {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  PrefsStore() = default;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  virtual int GetInt(std::string_view key, int def) = 0;
  virtual float GetFloat(std::string_view key, float def) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) = 0;

  virtual void SetInt(std::string_view key, int value) = 0;
  // NaN has no stored form (SQLite turns it into NULL); it is refused with a
  // warning and the key keeps its old value.
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  // Writes between BeginBatch and EndBatch may be committed together (one
  // transaction of a file store); reads inside see them at once. Nested pairs
  // count as one. Stores without transactions write each value as it comes.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}

  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
};

}  // namespace engine
