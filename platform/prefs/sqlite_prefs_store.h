#pragma once
// The persistent store: one table of the SQLite file prefs.sqlite3. The file
// holds two tables, prefs (the game's values) and shared_prefs (the platform's
// default shared preferences, written by the consent kit); Open returns a store
// for each, sharing one connection. Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/prefs_store.h"

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
 public:
  enum class OpenStatus {
    Ok,
    Corrupt,      // the file is there but is not a store we can use: keep it aside
    Unavailable,  // the file cannot be made or written here (read-only dir, busy, I/O)
  };
  struct Opened {
    OpenStatus status = OpenStatus::Unavailable;
    std::string error;  // why, when status is not Ok
    std::unique_ptr<SqlitePrefsStore> prefs;
    std::unique_ptr<SqlitePrefsStore> shared;
  };

  // Opens the file, creating it and its tables when missing. Never modifies a
  // file that it reports as Corrupt.
  static Opened Open(const std::filesystem::path& file);

  ~SqlitePrefsStore() override;

  int GetInt(std::string_view key, int def) override;
  float GetFloat(std::string_view key, float def) override;
  std::string GetString(std::string_view key, std::string_view def) override;

  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  void BeginBatch() override;
  void EndBatch() override;

  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  struct Connection;
  struct Statements;
  SqlitePrefsStore(std::shared_ptr<Connection> db, std::unique_ptr<Statements> statements);

  using Value = std::variant<int, float, std::string>;
  template <class T>
  bool Upsert(std::string_view key, T value);
  bool Erase(std::string_view key);
  void WriteSucceeded(std::string_view key);
  void WriteFailed(std::string_view key, std::optional<Value> value, std::string_view what);
  void FlushUnsaved();
  template <class T>
  std::optional<T> ReadUnsaved(std::string_view key, bool& found) const;

  std::shared_ptr<Connection> db_;
  std::unique_ptr<Statements> statements_;
  // Writes that the file refused this run (disk full, file removed): reads see
  // them so the game stays consistent, and every later successful write tries
  // to save them again. An empty optional is a refused delete.
  std::map<std::string, std::optional<Value>, std::less<>> unsaved_;
  // An open batch: its depth, whether its transaction began, and what it wrote
  // (kept as unsaved values should the commit fail).
  int batchDepth_ = 0;
  bool batchOpen_ = false;
  std::map<std::string, std::optional<Value>, std::less<>> batchWrites_;
};

}  // namespace engine
