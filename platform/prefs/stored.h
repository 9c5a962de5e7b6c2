#pragma once
// Values that live in the preference store, bound to their key. Each get()
// reads the store and each set() writes it at that moment; nothing is cached,
// so two accessors on one key always agree.
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// A key family: the prefix followed directly by the decimal digits of n
// ("Level" + 3 -> "Level3", "Star Velue" + 0 -> "Star Velue0").
std::string KeyOf(std::string_view prefix, int n);

class StoredInt {
 public:
  explicit StoredInt(std::string key, int def = 0) : key_(std::move(key)), def_(def) {}
  static StoredInt Family(std::string_view prefix, int n, int def = 0) { return StoredInt(KeyOf(prefix, n), def); }
  int get() const;
  void set(int value) const;
  const std::string& key() const { return key_; }

 private:
  std::string key_;
  int def_;
};

class StoredFloat {
 public:
  explicit StoredFloat(std::string key, float def = 0.0f) : key_(std::move(key)), def_(def) {}
  float get() const;
  void set(float value) const;
  const std::string& key() const { return key_; }

 private:
  std::string key_;
  float def_;
};

class StoredText {
 public:
  explicit StoredText(std::string key, std::string def = "") : key_(std::move(key)), def_(std::move(def)) {}
  std::string get() const;
  void set(std::string_view value) const;
  const std::string& key() const { return key_; }

 private:
  std::string key_;
  std::string def_;
};

// Stored as the text "True" or "False"; any casing of "true" reads as true,
// every other text as false.
class StoredSwitch {
 public:
  explicit StoredSwitch(std::string key, bool def = false) : key_(std::move(key)), def_(def) {}
  bool get() const;
  void set(bool value) const;
  const std::string& key() const { return key_; }

 private:
  std::string key_;
  bool def_;
};

}  // namespace engine
