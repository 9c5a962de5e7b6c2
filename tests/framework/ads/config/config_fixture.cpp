/*
 * Gives the configuration tests their input document and an independent view of the preferences
 * database. ExampleDocument reads the shipped JSON and points its addresses at another origin,
 * while StoreFile keeps its own read-only SQLite connection and runs one short statement per
 * lookup.
 */
#include "tests/framework/ads/config/config_fixture.h"

#include <fstream>
#include <sstream>

namespace cfgtest {

std::string ExampleDocument(const std::string& origin) {
  const std::filesystem::path path = std::filesystem::path(CRATE_ASSET_DIR) / "ads-config.example.json";
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  const std::string from = "http://127.0.0.1:8000";
  // The search resumes after the inserted text. With the default argument the replacement equals
  // what is sought, so resuming at the same place would loop forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + origin.size()))
    text.replace(at, from.size(), origin);
  return text;
}

StoreFile::StoreFile(const std::filesystem::path& dir) {
  sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
}

StoreFile::~StoreFile() { sqlite3_close_v2(db_); }

std::optional<StoredRow> StoreFile::Row(const std::string& key) const {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &s, nullptr) != SQLITE_OK)
    return std::nullopt;
  sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::optional<StoredRow> row;
  if (sqlite3_step(s) == SQLITE_ROW) {
    row.emplace();
    row->type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    // SQLite hands back a null pointer for a NULL value, which a std::string cannot be built from.
    row->text = text ? text : "";
    row->number = sqlite3_column_double(s, 1);
  }
  sqlite3_finalize(s);
  return row;
}

// The condition is pasted into the SQL as it stands, so it must be a complete expression. A result
// of -1 means the query failed, while 0 means that no row matched.
int StoreFile::Count(const std::string& where) const {
  sqlite3_stmt* s = nullptr;
  const std::string sql = "SELECT count(*) FROM prefs WHERE " + where;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return -1;
  const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
  sqlite3_finalize(s);
  return n;
}

}  // namespace cfgtest
