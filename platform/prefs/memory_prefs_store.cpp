/*
 * Holds preferences in a map from key to one typed value. Reads go through Find and fall back to
 * the caller's default; writes go through Put.
 */
#include "platform/prefs/memory_prefs_store.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace engine {

// Null both for a missing key and for a value of another type, so the getters treat the two alike.
// The pointer is good only until the entry is changed or erased.
template <class T>
const T* MemoryPrefsStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

// The new value replaces the old one's type too: after SetInt and then SetFloat on one key, GetInt
// returns its default.
void MemoryPrefsStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

int MemoryPrefsStore::GetInt(std::string_view key, int def) {
  const int* v = Find<int>(key);
  return v ? *v : def;
}

float MemoryPrefsStore::GetFloat(std::string_view key, float def) {
  const float* v = Find<float>(key);
  return v ? *v : def;
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view def) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(def);
}

void MemoryPrefsStore::SetInt(std::string_view key, int value) { Put(key, value); }

void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
  // Refused like the SQLite store does, so tests on memory see the same result.
  if (std::isnan(value)) {
    Debug::LogWarning("Prefs: refused to store NaN under \"" + std::string(key) + "\"");
    return;
  }
  Put(key, value);
}

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool MemoryPrefsStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryPrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting a missing key does nothing.
  if (it != values_.end()) values_.erase(it);
}

void MemoryPrefsStore::DeleteAll() { values_.clear(); }

}  // namespace engine
