#pragma once
// What the configuration tests share: the shipped example document (its
// picture addresses pointed at a test server), and reads of the SQLite file
// that show each stored value with its stored type.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace cfgtest {

// assets/ads-config.example.json, with "http://127.0.0.1:8000" replaced by `origin`.
std::string ExampleDocument(const std::string& origin = "http://127.0.0.1:8000");

struct StoredRow {
  std::string type;  // "int", "float" or "string"
  std::string text;  // the value as SQLite renders it
  double number = 0;
};

// Opens prefs.sqlite3 of `dir` read-only, apart from the game's own connection.
class StoreFile {
 public:
  explicit StoreFile(const std::filesystem::path& dir);
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;
  std::optional<StoredRow> Row(const std::string& key) const;
  int Count(const std::string& where) const;

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace cfgtest
