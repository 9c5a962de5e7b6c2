// A batch of writes is one commit of the file: other readers see all of it or
// none of it, and the values are readable inside the batch at once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/prefs/prefs.h"
#include "tests/support/temp_dir.h"

namespace {

int Rows(const std::filesystem::path& dir) {
  sqlite3* db = nullptr;
  sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  int n = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key LIKE 'batch %'", -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW)
    n = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  sqlite3_close_v2(db);
  return n;
}

TEST(PrefsBatch, OtherReadersSeeTheWholeBatchOnlyOnceItEnds) {
  test::TempDir dir;
  ASSERT_TRUE(engine::Prefs::Open(dir.path()));
  {
    engine::Prefs::Batch batch;
    engine::Prefs::SetString("batch a", "x");
    engine::Prefs::SetInt("batch b", 7);
    {
      engine::Prefs::Batch inner;  // nested: still the one commit
      engine::Prefs::SetFloat("batch c", 1.5f);
    }
    EXPECT_EQ(Rows(dir.path()), 0);
    EXPECT_EQ(engine::Prefs::GetString("batch a", ""), "x");
    EXPECT_EQ(engine::Prefs::GetInt("batch b", 0), 7);
    EXPECT_EQ(engine::Prefs::GetFloat("batch c", 0), 1.5f);
  }
  EXPECT_EQ(Rows(dir.path()), 3);
  // Writes after the batch go out one by one again.
  engine::Prefs::SetInt("batch d", 1);
  EXPECT_EQ(Rows(dir.path()), 4);
  engine::Prefs::Close();
  ASSERT_TRUE(engine::Prefs::Open(dir.path()));
  EXPECT_EQ(engine::Prefs::GetFloat("batch c", 0), 1.5f);
  engine::Prefs::Close();
}

TEST(PrefsBatch, AStoreClosedDuringABatchKeepsWhatTheBatchWrote) {
  test::TempDir dir;
  ASSERT_TRUE(engine::Prefs::Open(dir.path()));
  {
    engine::Prefs::Batch batch;
    engine::Prefs::SetInt("batch a", 1);
    engine::Prefs::UseMemory();  // closes the file mid-batch
    engine::Prefs::SetInt("batch b", 2);
  }
  EXPECT_EQ(engine::Prefs::GetInt("batch b", 0), 2);
  engine::Prefs::Close();
  EXPECT_EQ(Rows(dir.path()), 1);
}

}  // namespace
