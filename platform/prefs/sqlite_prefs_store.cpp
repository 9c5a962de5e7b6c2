#include "platform/prefs/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_schema.h"

namespace engine {
namespace {

constexpr const char* TypeName(int) { return "int"; }
constexpr const char* TypeName(float) { return "float"; }
constexpr const char* TypeName(std::string_view) { return "string"; }

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}
int BindValue(sqlite3_stmt* s, int index, int v) { return sqlite3_bind_int(s, index, v); }
int BindValue(sqlite3_stmt* s, int index, float v) { return sqlite3_bind_double(s, index, static_cast<double>(v)); }
int BindValue(sqlite3_stmt* s, int index, std::string_view v) { return BindText(s, index, v); }

// Owns one prepared statement for the store's lifetime.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  int Prepare(sqlite3* db, const std::string& sql) {
    return sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  // Prepared at its first use instead: every statement prepared at open adds
  // to the start-up, and a run may never write a new key, test for one or
  // delete. Should that prepare fail, the use fails as a statement would (and
  // the next use tries again).
  void PrepareWhenUsed(sqlite3* db, std::string sql) {
    db_ = db;
    sql_ = std::move(sql);
  }
  sqlite3_stmt* get() const {
    if (!stmt_ && db_) sqlite3_prepare_v3(db_, sql_.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    return stmt_;
  }

 private:
  mutable sqlite3_stmt* stmt_ = nullptr;
  sqlite3* db_ = nullptr;
  std::string sql_;
};

// One use of a kept statement. Resetting at the end matters beyond reuse: a
// SELECT left stepped holds a read transaction that stops WAL checkpoints.
class Use {
 public:
  explicit Use(const Statement& s) : s_(s.get()) {}
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  ~Use() {
    if (!s_) return;
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  sqlite3_stmt* operator*() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

std::string Quoted(std::string_view key) {
  std::string quoted;
  quoted.reserve(key.size() + 2);
  quoted += '"';
  quoted += key;
  quoted += '"';
  return quoted;
}

bool IsType(sqlite3_stmt* row, std::string_view type) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  return text && type == text;
}

}  // namespace

struct SqlitePrefsStore::Connection {
  sqlite3* db = nullptr;
  std::string name;  // file name for log lines
  bool movedReported = false;
  ~Connection() { sqlite3_close_v2(db); }
  std::string Error() const { return sqlite3_errmsg(db); }

  // In WAL mode SQLite keeps writing into a file that was deleted or renamed
  // under it, without an error, and those values vanish when the game closes.
  // One stat per write is cheap next to the commit itself.
  void CheckStillInPlace() {
    if (movedReported) return;
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved) return;
    movedReported = true;
    Debug::LogError("Prefs: " + name +
                    " was deleted or moved while the game runs; what is set from now on lasts only until the game "
                    "closes");
  }
};

struct SqlitePrefsStore::Statements {
  Statement get, update, upsert, has, erase, eraseAll;

  int Prepare(sqlite3* db, const std::string& table) {
    // The read is prepared at open: it proves the table can be used, and every run reads.
    const int rc = get.Prepare(db, "SELECT type, value FROM " + table + " WHERE key = ?1");
    // A rewrite of a key with its own type leaves `type` alone, so SQLite skips
    // the table's type CHECK for it; that CHECK's IN list builds a temporary
    // index on every evaluation, which costs more than the write itself. New
    // keys and type changes still go through the checked insert.
    update.PrepareWhenUsed(db, "UPDATE " + table + " SET value = ?3 WHERE key = ?1 AND type = ?2");
    upsert.PrepareWhenUsed(db, "INSERT INTO " + table +
                                   " (key, type, value) VALUES (?1, ?2, ?3)"
                                   " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    has.PrepareWhenUsed(db, "SELECT 1 FROM " + table + " WHERE key = ?1");
    erase.PrepareWhenUsed(db, "DELETE FROM " + table + " WHERE key = ?1");
    eraseAll.PrepareWhenUsed(db, "DELETE FROM " + table);
    return rc;
  }
};

SqlitePrefsStore::SqlitePrefsStore(std::shared_ptr<Connection> db, std::unique_ptr<Statements> statements)
    : db_(std::move(db)), statements_(std::move(statements)) {}

// Statements go first (members destroy in reverse order); the connection closes
// with the last store that shares it.
SqlitePrefsStore::~SqlitePrefsStore() {
  // A batch still open when the store closes keeps what it wrote.
  if (batchOpen_) {
    batchDepth_ = 1;
    EndBatch();
  }
}

SqlitePrefsStore::Opened SqlitePrefsStore::Open(const std::filesystem::path& file) {
  Opened out;
  auto conn = std::make_shared<Connection>();
  conn->name = file.filename().string();
  std::error_code ec;
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, ec));

  auto fail = [&](int rc, std::string what) {
    out.status = ClassifyOpenError(rc, existed);
    out.error = std::move(what);
    return std::move(out);
  };

  int rc = sqlite3_open_v2(file.c_str(), &conn->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot open: " + (conn->db ? conn->Error() : sqlite3_errstr(rc)));
  sqlite3_extended_result_codes(conn->db, 1);
  // A file that fails the checks below must stay exactly as found, so closing
  // this connection must not checkpoint a WAL into it.
  sqlite3_db_config(conn->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Another copy of the game on the same data dir waits for us briefly instead of failing.
  sqlite3_busy_timeout(conn->db, 2000);
  if (sqlite3_db_readonly(conn->db, "main") == 1) {
    out.status = OpenStatus::Unavailable;
    out.error = "the file is read-only";
    return out;
  }

  SchemaCheck check = CheckSchema(conn->db);
  if (check.rc != SQLITE_OK) return fail(check.rc, check.error);
  if (!check.error.empty()) {
    out.status = OpenStatus::Corrupt;
    out.error = check.error;
    return out;
  }
  if (!check.unreadableRows.empty())
    Debug::LogWarning("Prefs: " + conn->name + ": " + check.unreadableRows +
                      "; they read as the default and are kept as they are");

  std::string error;
  rc = PrepareSchema(conn->db, check.tablesExist, error);
  if (rc != SQLITE_OK) return fail(rc, error);

  auto prefs = std::make_unique<Statements>();
  auto shared = std::make_unique<Statements>();
  rc = prefs->Prepare(conn->db, kPrefsTable);
  if (rc == SQLITE_OK) rc = shared->Prepare(conn->db, kSharedPrefsTable);
  if (rc != SQLITE_OK) return fail(rc, "cannot prepare statements: " + conn->Error());

  // From here on the file is ours: fold the WAL back in when the store closes.
  sqlite3_db_config(conn->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.status = OpenStatus::Ok;
  out.prefs.reset(new SqlitePrefsStore(conn, std::move(prefs)));
  out.shared.reset(new SqlitePrefsStore(conn, std::move(shared)));
  return out;
}

template <class T>
std::optional<T> SqlitePrefsStore::ReadUnsaved(std::string_view key, bool& found) const {
  found = false;
  if (unsaved_.empty()) return std::nullopt;
  auto it = unsaved_.find(key);
  if (it == unsaved_.end()) return std::nullopt;
  found = true;
  if (!it->second) return std::nullopt;
  const T* v = std::get_if<T>(&*it->second);
  return v ? std::optional<T>(*v) : std::nullopt;
}

int SqlitePrefsStore::GetInt(std::string_view key, int def) {
  bool found;
  if (auto v = ReadUnsaved<int>(key, found); found) return v.value_or(def);
  Use s(statements_->get);
  BindText(*s, 1, key);
  const int rc = sqlite3_step(*s);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) Debug::LogError("Prefs: cannot read " + Quoted(key) + ": " + db_->Error());
    return def;
  }
  if (!IsType(*s, "int") || sqlite3_column_type(*s, 1) != SQLITE_INTEGER) return def;
  const sqlite3_int64 v = sqlite3_column_int64(*s, 1);
  if (v < INT_MIN || v > INT_MAX) {
    Debug::LogWarning("Prefs: stored int " + Quoted(key) + " is out of range, using the default");
    return def;
  }
  return static_cast<int>(v);
}

float SqlitePrefsStore::GetFloat(std::string_view key, float def) {
  bool found;
  if (auto v = ReadUnsaved<float>(key, found); found) return v.value_or(def);
  Use s(statements_->get);
  BindText(*s, 1, key);
  const int rc = sqlite3_step(*s);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) Debug::LogError("Prefs: cannot read " + Quoted(key) + ": " + db_->Error());
    return def;
  }
  if (!IsType(*s, "float") || sqlite3_column_type(*s, 1) != SQLITE_FLOAT) return def;
  const double v = sqlite3_column_double(*s, 1);
  // Narrowing a finite double beyond the float range is undefined behaviour.
  if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX)) {
    Debug::LogWarning("Prefs: stored float " + Quoted(key) + " is out of range, using the default");
    return def;
  }
  return static_cast<float>(v);
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view def) {
  bool found;
  if (auto v = ReadUnsaved<std::string>(key, found); found) return v ? *v : std::string(def);
  Use s(statements_->get);
  BindText(*s, 1, key);
  const int rc = sqlite3_step(*s);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) Debug::LogError("Prefs: cannot read " + Quoted(key) + ": " + db_->Error());
    return std::string(def);
  }
  if (!IsType(*s, "string") || sqlite3_column_type(*s, 1) != SQLITE_TEXT) return std::string(def);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*s, 1));
  const int size = sqlite3_column_bytes(*s, 1);
  return text && size > 0 ? std::string(text, static_cast<size_t>(size)) : std::string();
}

template <class T>
bool SqlitePrefsStore::Upsert(std::string_view key, T value) {
  {
    Use s(statements_->update);
    BindText(*s, 1, key);
    sqlite3_bind_text(*s, 2, TypeName(value), -1, SQLITE_STATIC);
    BindValue(*s, 3, value);
    if (sqlite3_step(*s) != SQLITE_DONE) return false;
    if (sqlite3_changes(db_->db) > 0) return true;
  }
  Use s(statements_->upsert);
  BindText(*s, 1, key);
  sqlite3_bind_text(*s, 2, TypeName(value), -1, SQLITE_STATIC);
  BindValue(*s, 3, value);
  return sqlite3_step(*s) == SQLITE_DONE;
}

bool SqlitePrefsStore::Erase(std::string_view key) {
  Use s(statements_->erase);
  BindText(*s, 1, key);
  return sqlite3_step(*s) == SQLITE_DONE;
}

void SqlitePrefsStore::SetInt(std::string_view key, int value) {
  if (batchOpen_) batchWrites_.insert_or_assign(std::string(key), Value(value));
  if (Upsert(key, value))
    WriteSucceeded(key);
  else
    WriteFailed(key, Value(value), "save");
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Debug::LogWarning("Prefs: refused to store NaN under " + Quoted(key));
    return;
  }
  if (batchOpen_) batchWrites_.insert_or_assign(std::string(key), Value(value));
  if (Upsert(key, value))
    WriteSucceeded(key);
  else
    WriteFailed(key, Value(value), "save");
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
  if (batchOpen_) batchWrites_.insert_or_assign(std::string(key), Value(std::string(value)));
  if (Upsert(key, value))
    WriteSucceeded(key);
  else
    WriteFailed(key, Value(std::string(value)), "save");
}

bool SqlitePrefsStore::HasKey(std::string_view key) {
  if (!unsaved_.empty())
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.has_value();
  Use s(statements_->has);
  BindText(*s, 1, key);
  const int rc = sqlite3_step(*s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Debug::LogError("Prefs: cannot read " + Quoted(key) + ": " + db_->Error());
  return rc == SQLITE_ROW;
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
  if (Erase(key))
    WriteSucceeded(key);
  else
    WriteFailed(key, std::nullopt, "delete");
}

void SqlitePrefsStore::DeleteAll() {
  Use s(statements_->eraseAll);
  if (sqlite3_step(*s) == SQLITE_DONE) {
    unsaved_.clear();
    db_->CheckStillInPlace();
    return;
  }
  // Nothing in the game clears the table; a failed clear simply changes nothing.
  Debug::LogError("Prefs: cannot clear " + db_->name + ": " + db_->Error());
}

void SqlitePrefsStore::BeginBatch() {
  if (batchDepth_++ > 0) return;
  batchWrites_.clear();
  batchOpen_ = sqlite3_exec(db_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqlitePrefsStore::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  auto written = std::move(batchWrites_);
  batchWrites_.clear();
  if (!batchOpen_) return;
  batchOpen_ = false;
  if (sqlite3_exec(db_->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    db_->CheckStillInPlace();
    return;
  }
  const std::string why = db_->Error();
  sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
  // The file refused the whole batch: its values live on for this run like any refused write.
  for (auto& [key, value] : written) {
    if (unsaved_.empty())
      Debug::LogError("Prefs: cannot save " + Quoted(key) + " in " + db_->name + " (" + why +
                      "); keeping unsaved values for this run only");
    unsaved_.insert_or_assign(key, std::move(value));
  }
}

void SqlitePrefsStore::WriteSucceeded(std::string_view key) {
  if (batchOpen_) return;  // checked, and any unsaved values retried, when the batch commits
  db_->CheckStillInPlace();
  if (unsaved_.empty()) return;
  if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
  FlushUnsaved();
}

void SqlitePrefsStore::WriteFailed(std::string_view key, std::optional<Value> value, std::string_view what) {
  // One line when the file starts refusing, not one per slider tick.
  if (unsaved_.empty())
    Debug::LogError("Prefs: cannot " + std::string(what) + " " + Quoted(key) + " in " + db_->name + " (" +
                    db_->Error() + "); keeping unsaved values for this run only");
  unsaved_.insert_or_assign(std::string(key), std::move(value));
}

// Called after a write went through, so the file takes writes again.
void SqlitePrefsStore::FlushUnsaved() {
  while (!unsaved_.empty()) {
    auto it = unsaved_.begin();
    const bool ok = it->second ? std::visit(
                                     [&](const auto& v) {
                                       if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                                         return Upsert(it->first, std::string_view(v));
                                       else
                                         return Upsert(it->first, v);
                                     },
                                     *it->second)
                               : Erase(it->first);
    if (!ok) return;
    unsaved_.erase(it);
  }
  Debug::Log("Prefs: " + db_->name + " accepts writes again; the unsaved values are saved");
}

}  // namespace engine
