// What the SQLite store leaves in the file, seen through a plain connection,
// and how it copes with data and failures that the game did not cause.
#include "platform/prefs/sqlite_prefs_store.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "prefs_test_util.h"

namespace engine {
namespace {

using prefs_test::Db;

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void Reopen() {
    prefs_.reset();
    shared_.reset();
    auto opened = SqlitePrefsStore::Open(file_);
    ASSERT_EQ(opened.status, SqlitePrefsStore::OpenStatus::Ok) << opened.error;
    prefs_ = std::move(opened.prefs);
    shared_ = std::move(opened.shared);
  }
  prefs_test::TempDir dir_;
  std::filesystem::path file_ = dir_.path() / "prefs.sqlite3";
  std::unique_ptr<SqlitePrefsStore> prefs_, shared_;
};

TEST_F(SqliteStoreTest, TablesHaveTheAgreedShapeAndTheFileIsInWalMode) {
  Db db(file_);
  for (const char* table : {"prefs", "shared_prefs"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(db.Rows(std::string("SELECT name, type, \"notnull\", pk FROM pragma_table_info('") + table + "')"),
              (std::vector<std::string>{"key|TEXT|0|1", "type|TEXT|1|0", "value||1|0"}));
    EXPECT_NE(db.Exec(std::string("INSERT INTO ") + table + " VALUES ('k', 'bool', 1)"), SQLITE_OK);
    EXPECT_NE(db.Exec(std::string("INSERT INTO ") + table + " VALUES ('k', 'int', NULL)"), SQLITE_OK);
    ASSERT_EQ(db.Exec(std::string("INSERT INTO ") + table + " VALUES ('k', 'int', 1)"), SQLITE_OK);
    EXPECT_NE(db.Exec(std::string("UPDATE ") + table + " SET type = 'bool' WHERE key = 'k'"), SQLITE_OK);
  }
  EXPECT_EQ(db.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqliteStoreTest, ValuesAreStoredWithTheirOwnSqliteTypes) {
  prefs_->SetInt("COINS", 500);
  prefs_->SetFloat("Volume Music", 0.25f);
  prefs_->SetString("Name", "Koin");
  Db db(file_);
  EXPECT_EQ(
      db.Rows("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
      (std::vector<std::string>{"COINS|int|integer|500", "Name|string|text|Koin", "Volume Music|float|real|0.25"}));
}

// A rewrite in place and a rewrite with another type take different paths
// through the store; both must leave exactly the last value and its type.
TEST_F(SqliteStoreTest, ARewrittenKeyHoldsTheLastValueAndItsType) {
  struct Case {
    const char* name;
    void (*first)(PrefsStore&);
    void (*second)(PrefsStore&);
    const char* row;
  };
  const Case cases[] = {
      {"same type", [](PrefsStore& p) { p.SetInt("k", 1); }, [](PrefsStore& p) { p.SetInt("k", 2); },
       "k|int|integer|2"},
      {"int to string", [](PrefsStore& p) { p.SetInt("k", 1); }, [](PrefsStore& p) { p.SetString("k", "x"); },
       "k|string|text|x"},
      {"float to int", [](PrefsStore& p) { p.SetFloat("k", 0.5f); }, [](PrefsStore& p) { p.SetInt("k", 3); },
       "k|int|integer|3"},
      {"string to float", [](PrefsStore& p) { p.SetString("k", "x"); }, [](PrefsStore& p) { p.SetFloat("k", 0.25f); },
       "k|float|real|0.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_->DeleteAll();
    c.first(*prefs_);
    c.second(*prefs_);
    Db db(file_);
    EXPECT_EQ(db.Rows("SELECT key, type, typeof(value), value FROM prefs"), std::vector<std::string>{c.row});
  }
  // A hand-written row of the right type but the wrong kind of value is
  // mended by the next write.
  {
    Db db(file_);
    ASSERT_EQ(db.Exec("REPLACE INTO prefs VALUES ('k', 'int', '7')"), SQLITE_OK) << db.Error();
  }
  prefs_->SetInt("k", 8);
  EXPECT_EQ(prefs_->GetInt("k", -1), 8);
}

TEST_F(SqliteStoreTest, TheTwoTablesAreSeparate) {
  prefs_->SetString("IABTCF_PurposeConsents", "game");
  shared_->SetString("IABTCF_PurposeConsents", "11111");
  shared_->DeleteAll();
  EXPECT_EQ(prefs_->GetString("IABTCF_PurposeConsents", ""), "game");
  EXPECT_FALSE(shared_->HasKey("IABTCF_PurposeConsents"));
}

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
  prefs_->SetInt("Star Game", 4);
  shared_->SetString("IABTCF_PurposeConsents", "1010");
  Reopen();
  EXPECT_EQ(prefs_->GetInt("Star Game", 0), 4);
  EXPECT_EQ(shared_->GetString("IABTCF_PurposeConsents", ""), "1010");
}

// Rows written by hand (an edited file, an older build): each one reads as the
// default, and an out-of-range number says so in the log.
TEST_F(SqliteStoreTest, RowsThatDoNotMatchTheirTypeReadAsTheDefault) {
  struct Case {
    const char* insert;
    bool warns;
  };
  const Case cases[] = {
      {"'int', 4294967296", true}, {"'int', -2147483649", true}, {"'int', '7'", false},      {"'int', 7.0", false},
      {"'float', 1e300", true},    {"'float', 3", false},        {"'string', x'41'", false}, {"'string', 65", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.insert);
    {
      Db db(file_);
      ASSERT_EQ(db.Exec(std::string("REPLACE INTO prefs VALUES ('k', ") + c.insert + ")"), SQLITE_OK) << db.Error();
    }
    LogCapture log;
    EXPECT_EQ(prefs_->GetInt("k", -1), -1);
    EXPECT_EQ(prefs_->GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(prefs_->GetString("k", "d"), "d");
    EXPECT_EQ(log.ContainsText("out of range"), c.warns);
  }
}

// The file deleted under a running game: SQLite would go on writing into the
// unlinked file without a word, so the store says it once, and keeps running.
TEST_F(SqliteStoreTest, AFileDeletedWhileRunningIsReportedOnce) {
  prefs_->SetInt("COINS", 10);
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
  LogCapture log;
  prefs_->SetInt("COINS", 20);
  shared_->SetString("IABTCF_PurposeConsents", "1");
  prefs_->DeleteKey("Name");
  EXPECT_EQ(prefs_->GetInt("COINS", 0), 20);
  EXPECT_EQ(shared_->GetString("IABTCF_PurposeConsents", ""), "1");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.ContainsText("deleted or moved"));
}

// Another connection holds the write lock past the busy timeout: the writes
// are refused with one error line, read back for the rest of the run, and
// saved by the next write once the file takes writes again.
TEST_F(SqliteStoreTest, RefusedWritesAreKeptAndSavedOnceTheFileTakesWritesAgain) {
  prefs_->SetInt("Level1", 1);
  prefs_->SetInt("Level2", 2);
  {
    Db locker(file_);
    ASSERT_EQ(locker.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture log;
    prefs_->SetInt("Level1", 3);
    prefs_->DeleteKey("Level2");
    EXPECT_EQ(prefs_->GetInt("Level1", 0), 3);
    EXPECT_FALSE(prefs_->HasKey("Level2"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.ContainsText("Level1"));
    locker.Exec("ROLLBACK");
  }
  LogCapture log;
  prefs_->SetInt("COINS", 5);
  EXPECT_TRUE(log.ContainsText("accepts writes again"));
  Reopen();
  EXPECT_EQ(prefs_->GetInt("Level1", 0), 3);
  EXPECT_FALSE(prefs_->HasKey("Level2"));
  EXPECT_EQ(prefs_->GetInt("COINS", 0), 5);
}

}  // namespace
}  // namespace engine
