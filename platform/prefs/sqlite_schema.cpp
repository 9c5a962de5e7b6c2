#include "platform/prefs/sqlite_schema.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <string_view>

#include "platform/core/log.h"

namespace engine {
namespace {

struct Column {
  std::string_view name;
  std::string_view declType;
  bool notNull;
  bool primaryKey;
};
constexpr std::array<Column, 3> kColumns = {{
    {"key", "TEXT", false, true},
    {"type", "TEXT", true, false},
    {"value", "", true, false},
}};

// Declared types are ASCII and compared the way SQLite does, ignoring case.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view ColumnText(sqlite3_stmt* s, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  const int size = sqlite3_column_bytes(s, col);
  return text && size > 0 ? std::string_view(text, static_cast<size_t>(size)) : std::string_view();
}

class Query {
 public:
  Query(sqlite3* db, const std::string& sql) { rc_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  ~Query() { sqlite3_finalize(s_); }
  int rc() const { return rc_; }
  // Steps to the next row; false at the end or on an error (see rc()).
  bool Next() {
    if (rc_ != SQLITE_OK) return false;
    const int rc = sqlite3_step(s_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) rc_ = rc;
    return rc == SQLITE_ROW;
  }
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_;
};

// Empty when the table is missing or has our shape, else what is wrong with
// it; `exists` tells the two apart.
std::string CheckTable(sqlite3* db, const char* table, int& rc, bool& exists) {
  Query q(db, std::string("SELECT name, type, \"notnull\", pk FROM pragma_table_info('") + table + "')");
  size_t n = 0;
  std::string wrong;
  while (q.Next()) {
    sqlite3_stmt* s = q.get();
    if (n < kColumns.size() && wrong.empty()) {
      const Column& c = kColumns[n];
      const bool pk = sqlite3_column_int(s, 3) != 0;
      const bool notNull = sqlite3_column_int(s, 2) != 0;
      if (ColumnText(s, 0) != c.name || !SameText(ColumnText(s, 1), c.declType) || pk != c.primaryKey ||
          (c.notNull && !notNull))
        wrong = std::string("table ") + table + " has an unexpected column " + std::string(ColumnText(s, 0));
    }
    ++n;
  }
  rc = q.rc();
  exists = n > 0;
  if (rc != SQLITE_OK || n == 0) return {};
  if (!wrong.empty()) return wrong;
  if (n != kColumns.size()) return std::string("table ") + table + " has " + std::to_string(n) + " columns, not 3";
  return {};
}

// Rows written by another build or by hand: a type this store does not know
// ('bool', 'INT', ''), or a value whose own type differs from the one named.
// One such row must not cost the player every other value, so they are only
// listed (the first few by key) and left alone.
std::string UnreadableRows(sqlite3* db, const char* table, int& rc) {
  Query q(db, std::string("SELECT key, type FROM ") + table +
                  " WHERE NOT ((type = 'int' AND typeof(value) = 'integer') OR"
                  " (type = 'float' AND typeof(value) = 'real') OR (type = 'string' AND typeof(value) = 'text'))");
  constexpr int kNamed = 5;
  int n = 0;
  std::string named;
  while (q.Next()) {
    if (++n > kNamed) continue;
    if (!named.empty()) named += ", ";
    named += "\"" + std::string(ColumnText(q.get(), 0)).substr(0, 60) + "\" (" +
             std::string(ColumnText(q.get(), 1)).substr(0, 20) + ")";
  }
  rc = q.rc();
  if (rc != SQLITE_OK || n == 0) return {};
  return std::to_string(n) + (n == 1 ? " row" : " rows") + " of table " + table + " cannot be read: " + named +
         (n > kNamed ? ", ..." : "");
}

}  // namespace

SqlitePrefsStore::OpenStatus ClassifyOpenError(int rc, bool fileExisted) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return SqlitePrefsStore::OpenStatus::Corrupt;
    case SQLITE_CANTOPEN:
      // Something sits at our path that SQLite cannot open; when nothing does,
      // the dir refused to let us create the file.
      return fileExisted ? SqlitePrefsStore::OpenStatus::Corrupt : SqlitePrefsStore::OpenStatus::Unavailable;
    default:
      return SqlitePrefsStore::OpenStatus::Unavailable;
  }
}

SchemaCheck CheckSchema(sqlite3* db) {
  SchemaCheck out;
  {
    // quick_check also reports every row that breaks the type CHECK; such a
    // row is a value we cannot read, not a damaged file (see UnreadableRows),
    // so the structural check runs with CHECK constraints left out.
    sqlite3_exec(db, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
    Query q(db, "PRAGMA quick_check");
    if (q.Next()) {
      const std::string_view first = ColumnText(q.get(), 0);
      // Its report lists every damaged page; the start is enough for the log.
      if (first != "ok") out.error = "quick_check failed: " + std::string(first.substr(0, 200));
    }
    sqlite3_exec(db, "PRAGMA ignore_check_constraints=OFF", nullptr, nullptr, nullptr);
    if (q.rc() != SQLITE_OK) {
      out.rc = q.rc();
      out.error = std::string("cannot read: ") + sqlite3_errmsg(db);
      return out;
    }
    if (!out.error.empty()) return out;
  }
  constexpr const char* kTables[] = {kPrefsTable, kSharedPrefsTable};
  bool exists[2] = {};
  for (size_t i = 0; i < 2; ++i) {
    const char* table = kTables[i];
    int rc = SQLITE_OK;
    out.error = CheckTable(db, table, rc, exists[i]);
    if (rc != SQLITE_OK) {
      out.rc = rc;
      out.error = std::string("cannot read the schema: ") + sqlite3_errmsg(db);
      return out;
    }
    if (!out.error.empty()) return out;
  }
  for (size_t i = 0; i < 2; ++i) {
    if (!exists[i]) continue;
    const char* table = kTables[i];
    int rc = SQLITE_OK;
    const std::string rows = UnreadableRows(db, table, rc);
    if (rc != SQLITE_OK) {
      out.rc = rc;
      out.error = std::string("cannot read the rows: ") + sqlite3_errmsg(db);
      return out;
    }
    if (rows.empty()) continue;
    if (!out.unreadableRows.empty()) out.unreadableRows += "; ";
    out.unreadableRows += rows;
  }
  return out;
}

int PrepareSchema(sqlite3* db, std::string& error) {
  {
    Query q(db, "PRAGMA journal_mode=WAL");
    if (q.Next() && ColumnText(q.get(), 0) != "wal")
      Debug::LogWarning("Prefs: WAL journal not available, using " + std::string(ColumnText(q.get(), 0)));
    if (q.rc() != SQLITE_OK) {
      error = std::string("cannot switch to WAL: ") + sqlite3_errmsg(db);
      return q.rc();
    }
  }
  // WAL with synchronous=NORMAL: a commit is in the WAL file (the OS page cache)
  // before the call returns, so the write survives the game being killed at any
  // point; only a power cut or OS crash can lose the last few commits, and even
  // then the file stays consistent. FULL would fsync every write, which the
  // settings sliders (one write per change) cannot afford.
  const std::string schema =
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
      "('int','float','string')), value NOT NULL);"
      "CREATE TABLE IF NOT EXISTS shared_prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
      "('int','float','string')), value NOT NULL);";
  char* message = nullptr;
  const int rc = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) error = std::string("cannot create the tables: ") + (message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  return rc;
}

}  // namespace engine
