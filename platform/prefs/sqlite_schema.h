#pragma once
// The layout of prefs.sqlite3 and the checks that decide whether a file found
// in the data dir is ours. Internal to the SQLite store.
#include <string>

#include "platform/prefs/sqlite_prefs_store.h"

struct sqlite3;

namespace engine {

inline constexpr const char* kPrefsTable = "prefs";
inline constexpr const char* kSharedPrefsTable = "shared_prefs";

// rc is a SQLite result code from opening or checking the file.
SqlitePrefsStore::OpenStatus ClassifyOpenError(int rc, bool fileExisted);

struct SchemaCheck {
  int rc = 0;         // SQLITE_OK when the checks ran
  std::string error;  // empty when the file passed them
  // Rows the store cannot read (a type it does not know, a value that does not
  // match its type): they read as the default and stay in the file as found.
  // Empty when there are none.
  std::string unreadableRows;
  // Both tables are there with our shape.
  bool tablesExist = false;
};
// Reads only: quick_check of the file's structure, the shape of each of our
// tables that exists, and the rows that cannot be read.
SchemaCheck CheckSchema(sqlite3* db);

// Switches to WAL and creates the missing tables (none when `tablesExist`, as
// CheckSchema found them). Returns a SQLite result code.
int PrepareSchema(sqlite3* db, bool tablesExist, std::string& error);

}  // namespace engine
