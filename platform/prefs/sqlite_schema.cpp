#include "platform/prefs/sqlite_schema.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string>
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

constexpr const char* kTables[] = {kPrefsTable, kSharedPrefsTable};
constexpr size_t kTableCount = std::size(kTables);

// The shape of both tables from one query (each statement prepared at open
// adds to the start-up). Per table: empty when it is missing or has our shape,
// else what is wrong with it; `exists` tells the two apart.
std::array<std::string, kTableCount> CheckTables(sqlite3* db, int& rc, std::array<bool, kTableCount>& exists) {
  std::string sql;
  for (size_t t = 0; t < kTableCount; ++t) {
    if (t > 0) sql += " UNION ALL ";
    sql += "SELECT " + std::to_string(t) + ", cid, name, type, \"notnull\", pk FROM pragma_table_info('" + kTables[t] +
           "')";
  }
  Query q(db, sql);
  std::array<size_t, kTableCount> n{};
  std::array<std::string, kTableCount> wrong;
  while (q.Next()) {
    sqlite3_stmt* s = q.get();
    const int t = sqlite3_column_int(s, 0);
    if (t < 0 || static_cast<size_t>(t) >= kTableCount) continue;
    const auto table = static_cast<size_t>(t);
    ++n[table];
    const sqlite3_int64 cid = sqlite3_column_int64(s, 1);
    if (cid < 0 || static_cast<uint64_t>(cid) >= kColumns.size() || !wrong[table].empty()) continue;
    const Column& c = kColumns[static_cast<size_t>(cid)];
    const bool pk = sqlite3_column_int(s, 5) != 0;
    const bool notNull = sqlite3_column_int(s, 4) != 0;
    if (ColumnText(s, 2) != c.name || !SameText(ColumnText(s, 3), c.declType) || pk != c.primaryKey ||
        (c.notNull && !notNull))
      wrong[table] =
          std::string("table ") + kTables[table] + " has an unexpected column " + std::string(ColumnText(s, 2));
  }
  rc = q.rc();
  for (size_t t = 0; t < kTableCount; ++t) {
    exists[t] = n[t] > 0;
    if (rc != SQLITE_OK || n[t] == 0 || !wrong[t].empty()) continue;
    if (n[t] != kColumns.size())
      wrong[t] = std::string("table ") + kTables[t] + " has " + std::to_string(n[t]) + " columns, not 3";
  }
  return wrong;
}

// Rows written by another build or by hand: a type this store does not know
// ('bool', 'INT', ''), or a value whose own type differs from the one named.
// One such row must not cost the player every other value, so they are only
// listed (the first few of each table by key) and left alone. One query over
// the tables that exist.
std::string UnreadableRows(sqlite3* db, const std::array<bool, kTableCount>& exists, int& rc) {
  std::string sql;
  for (size_t t = 0; t < kTableCount; ++t) {
    if (!exists[t]) continue;
    if (!sql.empty()) sql += " UNION ALL ";
    sql += "SELECT " + std::to_string(t) + ", key, type FROM " + kTables[t] +
           " WHERE NOT ((type = 'int' AND typeof(value) = 'integer') OR"
           " (type = 'float' AND typeof(value) = 'real') OR (type = 'string' AND typeof(value) = 'text'))";
  }
  rc = SQLITE_OK;
  if (sql.empty()) return {};
  Query q(db, sql);
  constexpr int kNamed = 5;
  std::array<int, kTableCount> n{};
  std::array<std::string, kTableCount> named;
  while (q.Next()) {
    const int t = sqlite3_column_int(q.get(), 0);
    if (t < 0 || static_cast<size_t>(t) >= kTableCount) continue;
    const auto table = static_cast<size_t>(t);
    if (++n[table] > kNamed) continue;
    if (!named[table].empty()) named[table] += ", ";
    named[table] += "\"" + std::string(ColumnText(q.get(), 1)).substr(0, 60) + "\" (" +
                    std::string(ColumnText(q.get(), 2)).substr(0, 20) + ")";
  }
  rc = q.rc();
  if (rc != SQLITE_OK) return {};
  std::string out;
  for (size_t t = 0; t < kTableCount; ++t) {
    if (n[t] == 0) continue;
    if (!out.empty()) out += "; ";
    out += std::to_string(n[t]) + (n[t] == 1 ? " row" : " rows") + " of table " + kTables[t] +
           " cannot be read: " + named[t] + (n[t] > kNamed ? ", ..." : "");
  }
  return out;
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
  int rc = SQLITE_OK;
  std::array<bool, kTableCount> exists{};
  const auto wrong = CheckTables(db, rc, exists);
  if (rc != SQLITE_OK) {
    out.rc = rc;
    out.error = std::string("cannot read the schema: ") + sqlite3_errmsg(db);
    return out;
  }
  for (const std::string& w : wrong)
    if (!w.empty()) {
      out.error = w;
      return out;
    }
  out.tablesExist = exists[0] && exists[1];
  out.unreadableRows = UnreadableRows(db, exists, rc);
  if (rc != SQLITE_OK) {
    out.rc = rc;
    out.error = std::string("cannot read the rows: ") + sqlite3_errmsg(db);
    out.unreadableRows.clear();
    return out;
  }
  return out;
}

int PrepareSchema(sqlite3* db, bool tablesExist, std::string& error) {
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
  // Tables the check found with our shape are not created again: parsing the
  // two statements costs more than the rest of this.
  if (tablesExist) {
    const int rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = std::string("cannot set synchronous: ") + sqlite3_errmsg(db);
    return rc;
  }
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
