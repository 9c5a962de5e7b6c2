// The static calls that game code uses, over whatever store is installed.
#include <gtest/gtest.h>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/shared_prefs.h"
#include "prefs_test_util.h"

namespace engine {
namespace {

// Each test starts on fresh memory stores and closes them afterwards, because the installed stores
// are static state that would leak into the next test. Tests swap the stores through UseMemory,
// Install or Open and check that the same static calls then reach the new ones. Prefs and
// SharedPrefs are replaced together but hold separate keys.
class PrefsFacade : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::UseMemory(); }
  void TearDown() override { Prefs::Close(); }
};

TEST_F(PrefsFacade, PrefsAndSharedPrefsAreSeparateTables) {
  Prefs::SetString("IABTCF_PurposeConsents", "game");
  SharedPrefs::SetString("IABTCF_PurposeConsents", "0101");
  SharedPrefs::SetInt("COINS", 1);
  EXPECT_EQ(Prefs::GetString("IABTCF_PurposeConsents"), "game");
  EXPECT_EQ(SharedPrefs::GetString("IABTCF_PurposeConsents"), "0101");
  EXPECT_EQ(Prefs::GetInt("COINS", 0), 0);
  // Clearing the shared table must leave the same key in the game's table alone.
  SharedPrefs::DeleteAll();
  EXPECT_TRUE(Prefs::HasKey("IABTCF_PurposeConsents"));
}

TEST_F(PrefsFacade, UseMemoryStartsFromAnEmptyStore) {
  Prefs::SetInt("COINS", 500);
  SharedPrefs::SetInt("x", 1);
  Prefs::UseMemory();
  EXPECT_FALSE(Prefs::HasKey("COINS"));
  EXPECT_FALSE(SharedPrefs::HasKey("x"));
}

TEST_F(PrefsFacade, CallsGoToTheStoreInstalledLast) {
  auto first = std::make_unique<MemoryPrefsStore>();
  first->SetInt("SELECT Cars", 2);
  Prefs::Install(std::move(first), nullptr);
  EXPECT_EQ(Prefs::GetInt("SELECT Cars", 1), 2);
  auto second = std::make_unique<MemoryPrefsStore>();
  second->SetInt("SELECT Cars", 3);
  Prefs::Install(std::move(second), nullptr);
  EXPECT_EQ(Prefs::GetInt("SELECT Cars", 1), 3);
  Prefs::Close();
  // The default of 1 comes back instead of the stored 3, so the closed store is out of reach; the
  // calls still work and even keep a new value.
  EXPECT_EQ(Prefs::GetInt("SELECT Cars", 1), 1);
  Prefs::SetInt("SELECT Cars", 4);
  EXPECT_EQ(Prefs::GetInt("SELECT Cars", 1), 4);
}

TEST_F(PrefsFacade, OpenKeepsValuesInTheDataDirAcrossRuns) {
  prefs_test::TempDir dir;
  ASSERT_TRUE(Prefs::Open(dir.path()));
  Prefs::SetInt("COINS", 1234567);
  SharedPrefs::SetString("IABTCF_PurposeConsents", "11");
  Prefs::Close();
  // This shows that the value read after the next Open comes from the file and not from something
  // left in memory.
  EXPECT_FALSE(Prefs::HasKey("COINS"));
  ASSERT_TRUE(Prefs::Open(dir.path()));
  EXPECT_EQ(Prefs::GetInt("COINS", 0), 1234567);
  EXPECT_EQ(SharedPrefs::GetString("IABTCF_PurposeConsents"), "11");
  // Opening again while open must not hold two connections on the file.
  ASSERT_TRUE(Prefs::Open(dir.path()));
  EXPECT_EQ(Prefs::GetInt("COINS", 0), 1234567);
}

}  // namespace
}  // namespace engine
