// The rules every store keeps, run against the memory store and both tables of
// the SQLite file.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_test_util.h"

namespace engine {
namespace {

// Runs one set of behaviour tests against each storage backend, through the PrefsStore interface
// alone. A backend is a name plus a factory; the fixture calls the factory with a new temp
// directory before each test, so no test sees another's values. The two SQLite backends open the
// same kind of file and differ only in which of its two tables they hand back. The instantiation
// at the end lists the backends, and a new store comes under the same rules by adding an entry
// there.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<PrefsStore>(const std::filesystem::path& dir)> make;
};

// Keeps one of the two stores that Open returns; the other is destroyed with opened on return, so
// the kept one has to work without its sibling. A failed open gives null, which SetUp turns into a
// failure before the test body runs.
std::unique_ptr<PrefsStore> SqliteTable(const std::filesystem::path& dir, bool shared) {
  auto opened = SqlitePrefsStore::Open(dir / "prefs.sqlite3");
  if (opened.status != SqlitePrefsStore::OpenStatus::Ok) return nullptr;
  return shared ? std::move(opened.shared) : std::move(opened.prefs);
}

// GoogleTest finds this by argument-dependent lookup and shows the name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const Backend& c, std::ostream* os) { *os << c.name; }

class StoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    store_ = GetParam().make(dir_.path());
    ASSERT_NE(store_, nullptr);
  }
  // Declared before store_ and so destroyed after it: the store lets go of its file before the
  // directory is cleaned up.
  prefs_test::TempDir dir_;
  std::unique_ptr<PrefsStore> store_;
};

TEST_P(StoreContract, MissingKeysGiveTheReadersDefault) {
  EXPECT_EQ(store_->GetInt("SELECT Cars", 1), 1);
  EXPECT_EQ(store_->GetFloat("Volume Music", 1.0f), 1.0f);
  EXPECT_EQ(store_->GetString("Name", "none"), "none");
  EXPECT_FALSE(store_->HasKey("SELECT Cars"));
}

TEST_P(StoreContract, IntsRoundTripAcrossTheWholeRange) {
  for (int v : {0, 1, -1, 1234567, INT_MAX, INT_MIN}) {
    store_->SetInt("COINS", v);
    EXPECT_EQ(store_->GetInt("COINS", 42), v);
  }
}

// Every float fits a double exactly, so a store that keeps doubles can still return the same
// value, and exact comparison is right here.
TEST_P(StoreContract, FloatsRoundTripExactly) {
  for (float v :
       {0.0f, 0.55f, -3.25f, 1e-30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
    store_->SetFloat("Volume Sfx", v);
    EXPECT_EQ(store_->GetFloat("Volume Sfx", 9.0f), v);
  }
}

// The empty string is a value, not a missing key: it must come back as "" rather than "default",
// and HasKey must be true.
TEST_P(StoreContract, StringsRoundTripByteForByte) {
  for (const std::string& v : {std::string(), std::string("plain"), std::string("it's \"quoted\"; DROP TABLE prefs;--"),
                               std::string("Habis Bensin broooo \xF0\x9F\x9A\x9A"), std::string(100000, 'x')}) {
    store_->SetString("IABTCF_PurposeConsents", v);
    EXPECT_EQ(store_->GetString("IABTCF_PurposeConsents", "default"), v);
    EXPECT_TRUE(store_->HasKey("IABTCF_PurposeConsents"));
  }
}

TEST_P(StoreContract, KeysAreExactTextSpacesAndCaseIncluded) {
  store_->SetInt("Star Velue0", 3);
  store_->SetInt("", 7);
  EXPECT_EQ(store_->GetInt("Star Velue0", 0), 3);
  // These three differ from the stored key by one letter, by case and by a trailing space; a
  // lookup that folded case or trimmed would return 3.
  EXPECT_EQ(store_->GetInt("Star Value0", 0), 0);
  EXPECT_EQ(store_->GetInt("star velue0", 0), 0);
  EXPECT_EQ(store_->GetInt("Star Velue0 ", 0), 0);
  EXPECT_EQ(store_->GetInt("", 0), 7);
}

// Each row: how the key was written, and that reading it with the other two
// types gives their defaults.
TEST_P(StoreContract, ReadingWithAnotherTypeGivesTheDefault) {
  struct Case {
    const char* stored;
    std::function<void(PrefsStore&)> write;
  };
  const Case cases[] = {
      {"int", [](PrefsStore& s) { s.SetInt("k", 5); }},
      {"float", [](PrefsStore& s) { s.SetFloat("k", 5.0f); }},
      {"string", [](PrefsStore& s) { s.SetString("k", "5"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store_->DeleteAll();
    c.write(*store_);
    // The label also picks which one of the three readers should get the value.
    const std::string type = c.stored;
    EXPECT_EQ(store_->GetInt("k", -1), type == "int" ? 5 : -1);
    EXPECT_EQ(store_->GetFloat("k", -1.0f), type == "float" ? 5.0f : -1.0f);
    EXPECT_EQ(store_->GetString("k", "d"), type == "string" ? "5" : "d");
  }
}

TEST_P(StoreContract, AWriteReplacesTheValueAndItsType) {
  store_->SetInt("Level3", 1);
  store_->SetInt("Level3", 3);
  EXPECT_EQ(store_->GetInt("Level3", 0), 3);
  store_->SetString("Level3", "three");
  EXPECT_EQ(store_->GetInt("Level3", 0), 0);
  EXPECT_EQ(store_->GetString("Level3", ""), "three");
}

TEST_P(StoreContract, DeleteRemovesOneKeyAndDeleteAllEveryKey) {
  store_->SetInt("a", 1);
  store_->SetInt("b", 2);
  store_->DeleteKey("a");
  store_->DeleteKey("never written");
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->GetInt("a", -1), -1);
  EXPECT_EQ(store_->GetInt("b", -1), 2);
  store_->DeleteAll();
  EXPECT_FALSE(store_->HasKey("b"));
  // An emptied store must still take writes, even to a key it has just dropped.
  store_->SetInt("b", 3);
  EXPECT_EQ(store_->GetInt("b", -1), 3);
}

TEST_P(StoreContract, NanIsRefusedAndTheOldValueStays) {
  store_->SetFloat("Volume Music", 0.5f);
  LogCapture log;
  store_->SetFloat("Volume Music", std::nanf(""));
  EXPECT_EQ(store_->GetFloat("Volume Music", 1.0f), 0.5f);
  EXPECT_TRUE(log.ContainsText("NaN"));
}

// GoogleTest appends the returned name to each test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Backends, StoreContract,
    ::testing::Values(Backend{"Memory", [](const auto&) { return std::make_unique<MemoryPrefsStore>(); }},
                      Backend{"SqlitePrefs", [](const auto& dir) { return SqliteTable(dir, false); }},
                      Backend{"SqliteShared", [](const auto& dir) { return SqliteTable(dir, true); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
