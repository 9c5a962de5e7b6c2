#pragma once
// The preference store as game code sees it: static calls on the installed
// store, table prefs. SharedPrefs (shared_prefs.h) serves the platform's shared
// table. Main thread only: nothing here locks.
//
// Until a store is installed, and after Close(), both tables are fresh
// in-memory stores, so a call never fails for want of a store.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/prefs_store.h"

namespace engine {

struct PrefsStores;

class Prefs {
 public:
  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);

  // Groups the writes of its lifetime into one commit of the prefs table (a
  // document of many values is saved whole, and quickly).
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PrefsStore* store_;
  };
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Takes both tables; a null one is replaced by an empty in-memory store. The
  // stores installed before are closed first.
  static void Install(std::unique_ptr<PrefsStore> prefs, std::unique_ptr<PrefsStore> shared);
  static void Install(PrefsStores stores);
  // Opens prefs.sqlite3 in dataDir (see OpenPrefsStores) and installs it.
  // Returns false when the game runs on memory instead.
  static bool Open(const std::filesystem::path& dataDir);
  // Fresh, empty in-memory tables: each test starts from a new installation.
  static void UseMemory();
  // Closes the installed stores (the SQLite file folds its WAL back in) and
  // goes back to memory. Call at shutdown.
  static void Close();

 private:
  friend class SharedPrefs;
  static PrefsStore& Table();
  static PrefsStore& SharedTable();
};

}  // namespace engine
