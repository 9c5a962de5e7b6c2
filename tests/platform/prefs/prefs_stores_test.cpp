// Opening the store from the data dir: a damaged file is kept aside under a
// timestamped name and never overwritten; a dir that cannot hold the file
// leaves the game on memory. Both say so in the log.
#include "platform/prefs/prefs_stores.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string_view>

#include "platform/core/log.h"
#include "prefs_test_util.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefs_test::Db;
using prefs_test::FilesStartingWith;
using prefs_test::ReadFile;
using prefs_test::WriteFile;

// The eight and six digits are the timestamp, and an optional counter such as "-2" may follow.
// regex_match needs the whole name to fit, so a companion name ending in "-wal" does not match.
const std::regex kAsideName(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6}(-\d+)?)");

// Warnings do not count here, so a test can demand that no error was logged while still expecting
// a warning about skipped rows.
bool HasError(const LogCapture& log) {
  for (const auto& line : log.lines())
    if (line.level == LogLevel::Error) return true;
  return false;
}

// Works on file and memory stores alike, as it only reads back through the same handles. It leaves
// COINS = 77 behind, which the damaged-file test later looks up in the new file. A failed ASSERT
// here returns from this helper only; the calling test goes on.
void ExpectWorking(PrefsStores& stores) {
  ASSERT_TRUE(stores.prefs && stores.shared);
  stores.prefs->SetInt("COINS", 77);
  stores.shared->SetString("IABTCF_PurposeConsents", "1");
  EXPECT_EQ(stores.prefs->GetInt("COINS", 0), 77);
  EXPECT_EQ(stores.shared->GetString("IABTCF_PurposeConsents", ""), "1");
}

// A valid database whose second page (the first table's b-tree) is smashed.
void WriteDatabaseWithBrokenPage(const fs::path& file) {
  {
    // The inner scope ends this connection before the file is read back as raw bytes. The page
    // size has to be set before the first table exists, because the offsets below count in pages
    // of 4096 bytes.
    Db db(file);
    db.Exec("PRAGMA page_size=4096; CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);");
    for (int i = 0; i < 200; ++i)
      db.Exec("INSERT INTO prefs VALUES ('Level" + std::to_string(i) + "', 'string', '" + std::string(200, 'x') + "')");
  }
  std::string bytes = ReadFile(file);
  // 200 rows with 200-byte values make at least 40000 bytes, well past three pages (12288), so the
  // overwrite below stays inside the file.
  ASSERT_GT(bytes.size(), 3u * 4096);
  // Page 1 covers bytes 0 to 4095 and stays intact, so the file still starts like a real database.
  // Only bytes 4096 to 4159 change, the start of page 2, and the damage shows only when that page
  // is read.
  for (size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\xff';
  WriteFile(file, bytes);
}

// The SQL may hold several statements. Making the tables by hand, not through the store, is what
// allows layouts the store would not create itself.
void WriteSchema(const fs::path& file, const std::string& sql) {
  Db db(file);
  ASSERT_EQ(db.Exec(sql), SQLITE_OK) << db.Error();
}

// One way to spoil the store's place: make receives the path of prefs.sqlite3 in an empty dir and
// leaves something unusable there.
struct Damage {
  const char* name;
  std::function<void(const fs::path& file)> make;
};

// googletest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public ::testing::TestWithParam<Damage> {
 protected:
  // Has to stay declared before file_, whose initializer calls dir_.path(); members are
  // initialized in declaration order.
  prefs_test::TempDir dir_;
  fs::path file_ = dir_.path() / "prefs.sqlite3";
};

TEST_P(DamagedFile, IsKeptAsideAndAFreshStoreStarts) {
  GetParam().make(file_);
  // One case puts a directory at this path, which has no bytes to compare, so for it only the new
  // name is checked.
  const bool isFile = fs::is_regular_file(file_);
  const std::string original = isFile ? ReadFile(file_) : "";

  LogCapture log;
  PrefsStores stores = OpenPrefsStores(dir_.path());
  ASSERT_TRUE(stores.persistent);
  ExpectWorking(stores);

  // Exactly one match also means that no companion file was moved along, and it guards the
  // aside[0] accesses below.
  const auto aside = FilesStartingWith(dir_.path(), "prefs.sqlite3.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(std::regex_match(aside[0], kAsideName)) << aside[0];
  if (isFile) {
    EXPECT_EQ(ReadFile(dir_.path() / aside[0]), original);
  }
  EXPECT_TRUE(HasError(log));
  EXPECT_TRUE(log.ContainsText(aside[0]));

  // The new file is a store of its own, not the old one patched up.
  stores = {};
  Db db(file_);
  // COINS comes from ExpectWorking. In the BrokenPage case, any Level row salvaged from the old
  // table would show up here as an extra key.
  EXPECT_EQ(db.Rows("SELECT key FROM prefs"), std::vector<std::string>{"COINS"});
}

// The cases run from bytes that are no database, through a damaged page, to sound databases whose
// tables have the wrong shape. A misshapen shared_prefs is enough to set the file aside, even with
// no prefs table in it. The case names become test names, so they must be unique and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Opening, DamagedFile,
    ::testing::Values(
        Damage{"GarbageBytes",
               [](const fs::path& f) { WriteFile(f, "not a database at all" + std::string(5000, '\x5a')); }},
        Damage{"BrokenPage", WriteDatabaseWithBrokenPage},
        Damage{"PrefsWithOtherColumns",
               [](const fs::path& f) { WriteSchema(f, "CREATE TABLE prefs (key TEXT, value INTEGER)"); }},
        Damage{"PrefsWithoutPrimaryKey",
               [](const fs::path& f) {
                 // Column names and their order are right here and only the key constraint is
                 // absent, so comparing names alone would not catch this case.
                 WriteSchema(f, "CREATE TABLE prefs (key TEXT, type TEXT NOT NULL, value NOT NULL)");
               }},
        Damage{"PrefsWithAnExtraColumn",
               [](const fs::path& f) {
                 // All the expected columns are present; the surplus x alone makes the table
                 // foreign.
                 WriteSchema(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL, x)");
               }},
        Damage{"SharedPrefsWithOtherColumns",
               [](const fs::path& f) { WriteSchema(f, "CREATE TABLE shared_prefs (k PRIMARY KEY, v)"); }},
        Damage{"DirectoryInItsPlace", [](const fs::path& f) { fs::create_directory(f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenPrefsStores, CompanionFilesGoAsideWithTheirFile) {
  prefs_test::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  WriteFile(file, std::string(4096, '\x01'));
  WriteFile(file.string() + "-wal", "wal bytes");
  WriteFile(file.string() + "-shm", "shm bytes");
  LogCapture log;
  PrefsStores stores = OpenPrefsStores(dir.path());
  ASSERT_TRUE(stores.persistent);
  const auto aside = FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-");
  // The main file and its two companions. The checks below take aside[0] as the main file, whose
  // bare name sorts ahead of the same name with a suffix.
  ASSERT_EQ(aside.size(), 3u);
  EXPECT_EQ(ReadFile(dir.path() / aside[0]), std::string(4096, '\x01'));
  // The suffix follows the complete new name, because SQLite looks for a log at the database's
  // name plus "-wal". The moved set therefore still belongs together.
  EXPECT_EQ(ReadFile(dir.path() / (aside[0] + "-wal")), "wal bytes");
  // SQLite rebuilds the -shm index on open; only its place matters.
  EXPECT_TRUE(fs::exists(dir.path() / (aside[0] + "-shm")));
}

TEST(OpenPrefsStores, ASecondDamagedFileNeverReplacesTheFirst) {
  prefs_test::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  LogCapture log;
  // Both rounds use the same dir and can fall within one second, when the timestamp alone would
  // give both files the same name. The second WriteFile replaces the fresh store that the first
  // round left in place.
  for (const char* bytes : {"first broken file", "second broken file"}) {
    WriteFile(file, std::string(bytes) + std::string(4000, '!'));
    PrefsStores stores = OpenPrefsStores(dir.path());
    ASSERT_TRUE(stores.persistent);
  }
  const auto aside = FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-");
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents;
  // Six characters tell the files apart: "first broken file" gives "first " with its space,
  // "second broken file" gives "second". Sorting the contents makes the check independent of the
  // order of the aside names.
  for (const auto& name : aside) contents.push_back(ReadFile(dir.path() / name).substr(0, 6));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
}

TEST(OpenPrefsStores, AHealthyFileOpensQuietlyWithItsValues) {
  prefs_test::TempDir dir;
  {
    PrefsStores stores = OpenPrefsStores(dir.path());
    stores.prefs->SetInt("BERLIAN", 15);
  }
  // Capturing starts after the first open, so whatever creating the file may log is not held
  // against the reopening.
  LogCapture log;
  PrefsStores stores = OpenPrefsStores(dir.path());
  ASSERT_TRUE(stores.persistent);
  EXPECT_EQ(stores.prefs->GetInt("BERLIAN", 0), 15);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
}

// Rows another build or a hand edit left behind, in a table with our CHECK
// (written past it) and in one an older build made without it. Each is
// skipped with a warning and kept as found; every other value stays in force.
TEST(OpenPrefsStores, RowsItCannotReadAreSkippedAndEveryOtherValueIsKept) {
  const struct {
    const char* what;
    const char* table;
  } layouts[] = {
      {"with the type CHECK",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), "
       "value NOT NULL); PRAGMA ignore_check_constraints=ON;"},
      {"without the type CHECK", "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"},
  };
  // Written as key|type|value in key order, the form the query below returns. Shown must stay
  // last, because the test overwrites that row and drops the last entry from the comparison.
  const std::vector<std::string> unreadable = {"Blank||1", "Haptics|bool|1", "Old|INT|5", "Shown|int|many"};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.what);
    prefs_test::TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    // The rows fail in different ways: 'bool' and the empty type are unknown, 'INT' differs from
    // 'int' in case only, and Shown has a valid type but text where a number belongs. That last
    // row passes even the CHECK.
    WriteSchema(file, std::string(layout.table) +
                          "INSERT INTO prefs VALUES ('COINS', 'int', 500), ('Level3', 'int', 2), "
                          "('Volume Music', 'float', 0.5), ('Haptics', 'bool', 1), ('Old', 'INT', 5), "
                          "('Blank', '', 1), ('Shown', 'int', 'many');"
                          "CREATE TABLE shared_prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
                          "INSERT INTO shared_prefs VALUES ('IABTCF_PurposeConsents', 'string', '1111'),"
                          " ('IABTCF_gdprApplies', 'boolean', 1);");
    LogCapture log;
    {
      PrefsStores stores = OpenPrefsStores(dir.path());
      ASSERT_TRUE(stores.persistent);
      EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
      EXPECT_FALSE(HasError(log));
      EXPECT_TRUE(log.ContainsText("\"Haptics\" (bool)")) << "the warning names the rows";
      EXPECT_TRUE(log.ContainsText("IABTCF_gdprApplies"));
      EXPECT_EQ(stores.prefs->GetInt("COINS", 0), 500);
      EXPECT_EQ(stores.prefs->GetInt("Level3", 0), 2);
      EXPECT_EQ(stores.prefs->GetFloat("Volume Music", 1), 0.5f);
      EXPECT_EQ(stores.shared->GetString("IABTCF_PurposeConsents", ""), "1111");
      // The default 7 differs from the stored 1 and 5, so getting 7 back proves that the row was
      // not read.
      EXPECT_EQ(stores.prefs->GetInt("Haptics", 7), 7);
      EXPECT_EQ(stores.prefs->GetInt("Old", 7), 7);
      EXPECT_EQ(stores.prefs->GetInt("Shown", 7), 7);
      // The store keeps working, also on the keys of the rows it skipped.
      stores.prefs->SetInt("COINS", 600);
      // Writing to a skipped key replaces its row, so this one is readable from here on.
      stores.prefs->SetInt("Shown", 3);
      EXPECT_EQ(stores.prefs->GetInt("Shown", 0), 3);
    }
    Db db(file);
    // end() - 1 leaves out "Shown|int|many", which the write above replaced. The three untouched
    // rows must come back exactly as inserted.
    EXPECT_EQ(db.Rows("SELECT key, type, value FROM prefs WHERE key IN ('Blank', 'Haptics', 'Old') ORDER BY key"),
              std::vector<std::string>(unreadable.begin(), unreadable.end() - 1));
    EXPECT_EQ(db.Rows("SELECT value FROM prefs WHERE key = 'COINS'"), std::vector<std::string>{"600"});
    db.Exec("PRAGMA ignore_check_constraints=ON");
    EXPECT_EQ(db.Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  }
}

// A file that holds one of the two tables (a build before the other one
// existed, or a hand-made file): what it holds is kept, the missing table is
// made, and the next open finds both without creating anything.
TEST(OpenPrefsStores, AFileWithOneOfTheTablesGetsTheOtherAndKeepsItsValues) {
  const struct {
    const char* present;
    const char* missing;
  } cases[] = {{"prefs", "shared_prefs"}, {"shared_prefs", "prefs"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.present);
    prefs_test::TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    WriteSchema(file, std::string("CREATE TABLE ") + c.present +
                          " (key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL); INSERT INTO " + c.present +
                          " VALUES ('Kept', 'int', 41);");
    // The first pass meets the file with one table, the second the file as the first pass left it.
    for (int open = 0; open < 2; ++open) {
      LogCapture log;
      PrefsStores stores = OpenPrefsStores(dir.path());
      ASSERT_TRUE(stores.persistent);
      EXPECT_FALSE(HasError(log));
      // The string_view makes this a comparison of text; == on two const char* would compare
      // addresses. Both references point into stores and are valid only within this pass.
      PrefsStore& present = std::string_view(c.present) == "prefs" ? *stores.prefs : *stores.shared;
      PrefsStore& missing = std::string_view(c.present) == "prefs" ? *stores.shared : *stores.prefs;
      // Pass 0 reads the inserted 41 and then stores 42; pass 1 expects 41 + 1 = 42, so the write
      // has to survive the reopening.
      EXPECT_EQ(present.GetInt("Kept", 0), 41 + open);
      present.SetInt("Kept", 42);
      missing.SetString("New", "there");
      EXPECT_EQ(missing.GetString("New", ""), "there");
    }
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
    Db db(file);
    // Read straight from the file, this shows that the added table is really on disk. Both passes
    // wrote the key New, yet it has a single row.
    EXPECT_EQ(db.Rows(std::string("SELECT value FROM ") + c.missing + " WHERE key = 'New'"),
              std::vector<std::string>{"there"});
  }
}

TEST(OpenPrefsStores, CreatesAMissingDataDir) {
  prefs_test::TempDir dir;
  // Two levels are missing, so creating just the last one would not be enough.
  const fs::path nested = dir.path() / "share" / "crate-hauler";
  PrefsStores stores = OpenPrefsStores(nested);
  ASSERT_TRUE(stores.persistent);
  EXPECT_TRUE(fs::is_regular_file(nested / "prefs.sqlite3"));
}

// A regular file where the data dir should be: no user, root included, can
// create the dir, so this runs everywhere.
TEST(OpenPrefsStores, AnUnusableDataDirRunsOnMemoryWithAnError) {
  prefs_test::TempDir dir;
  WriteFile(dir.path() / "blocker", "a file, not a dir");
  LogCapture log;
  // The path runs through a regular file, so neither the dir nor the database can be created
  // there.
  PrefsStores stores = OpenPrefsStores(dir.path() / "blocker" / "crate-hauler");
  EXPECT_FALSE(stores.persistent);
  EXPECT_TRUE(HasError(log));
  ExpectWorking(stores);
}

// Permission modes stop everyone but root, so these run only as a normal user.
TEST(OpenPrefsStores, ReadOnlyPlacesRunOnMemoryAndLeaveTheFileAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through read-only modes";
  // The two fields select the setup: bytes writes a broken file, null bytes with a file mode has
  // the store make a healthy one, and file mode 0 means no file at all.
  const struct {
    const char* what;
    const char* bytes;
    mode_t fileMode, dirMode;
  } cases[] = {
      {"read-only dir with a broken file", "broken, but not ours to move", 0644, 0555},
      {"read-only dir without a file", nullptr, 0, 0555},
      {"read-only file", nullptr, 0444, 0755},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prefs_test::TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    if (c.bytes) WriteFile(file, c.bytes);
    if (!c.bytes && c.fileMode) {
      PrefsStores healthy = OpenPrefsStores(dir.path());
      healthy.prefs->SetInt("COINS", 9);
    }
    if (c.fileMode) chmod(file.c_str(), c.fileMode);
    const std::string before = c.fileMode ? ReadFile(file) : "";
    // Comes after the file is in place, because mode 0555 would keep a normal user from creating
    // it.
    chmod(dir.path().c_str(), c.dirMode);
    LogCapture log;
    PrefsStores stores = OpenPrefsStores(dir.path());
    // Restored right after the open, before any check, so that the temporary dir can be cleaned up
    // again.
    chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(stores.persistent);
    EXPECT_TRUE(HasError(log));
    ExpectWorking(stores);
    if (c.fileMode) {
      // ExpectWorking has just set COINS to 77, so equal bytes also show that those writes went to
      // memory and not to this file.
      EXPECT_EQ(ReadFile(file), before);
    } else {
      // The dir was writable again when ExpectWorking ran, so a store that had fallen back to
      // memory does not return to the file later.
      EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
  }
}

}  // namespace
}  // namespace engine
