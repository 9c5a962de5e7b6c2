// Stored properties read and write the store at each use.
#include "platform/prefs/stored.h"

#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"

namespace engine {
namespace {

// Checks that typed handles are thin views on the global Prefs: what a handle writes is seen by
// Prefs and by another handle with the same key, and the reverse. Each test puts Prefs on a memory
// store first and closes it afterwards, because that global state would otherwise carry values
// between tests. Switches are kept as text, so their tests check the text as well as the value.
class StoredTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::UseMemory(); }
  void TearDown() override { Prefs::Close(); }
};

TEST_F(StoredTest, ValuesAreNeverCached) {
  const StoredInt coins("COINS");
  const StoredInt sameKey("COINS");
  EXPECT_EQ(coins.get(), 0);
  coins.set(500);
  EXPECT_EQ(sameKey.get(), 500);
  Prefs::SetInt("COINS", 499);
  EXPECT_EQ(coins.get(), 499);
  // Swaps in an empty store under the live handles; one that remembered 499 would fail the next
  // check.
  Prefs::UseMemory();
  EXPECT_EQ(coins.get(), 0);
}

TEST_F(StoredTest, EachTypeReadsItsDefaultAndItsValue) {
  const StoredInt selected("SELECT Cars", 1);
  const StoredFloat volume("Volume Music", 1.0f);
  const StoredText name("Name", "Player");
  EXPECT_EQ(selected.get(), 1);
  EXPECT_EQ(volume.get(), 1.0f);
  EXPECT_EQ(name.get(), "Player");
  selected.set(3);
  volume.set(0.4f);
  name.set("Budi");
  EXPECT_EQ(Prefs::GetInt("SELECT Cars", 0), 3);
  EXPECT_EQ(Prefs::GetFloat("Volume Music", 0.0f), 0.4f);
  EXPECT_EQ(Prefs::GetString("Name"), "Budi");
}

TEST_F(StoredTest, SwitchesAreWrittenAsTrueOrFalse) {
  const StoredSwitch noAds("NoAdsMode");
  noAds.set(true);
  EXPECT_EQ(Prefs::GetString("NoAdsMode"), "True");
  EXPECT_TRUE(noAds.get());
  noAds.set(false);
  EXPECT_EQ(Prefs::GetString("NoAdsMode"), "False");
  EXPECT_FALSE(noAds.get());
}

TEST_F(StoredTest, SwitchesReadTrueInAnyCaseAndEverythingElseAsFalse) {
  const struct {
    const char* text;
    bool on;
  } cases[] = {{"True", true},   {"true", true},   {"TRUE", true}, {"tRuE", true}, {"False", false},
               {"false", false}, {"1", false},     {"yes", false}, {"", false},    {" true", false},
               {"true ", false}, {"truee", false}, {"tru", false}};
  // The default is true, so a false result shows that the text was read and not replaced by the
  // default.
  const StoredSwitch sw("Switch", true);
  for (const auto& c : cases) {
    Prefs::SetString("Switch", c.text);
    EXPECT_EQ(sw.get(), c.on) << '"' << c.text << '"';
  }
}

TEST_F(StoredTest, ASwitchWithoutItsTextGivesItsDefault) {
  EXPECT_FALSE(StoredSwitch("Missing").get());
  EXPECT_TRUE(StoredSwitch("Missing", true).get());
  // An int under the key is not switch text, so 1 does not mean on: each handle falls back to its
  // own default.
  Prefs::SetInt("Missing", 1);
  EXPECT_TRUE(StoredSwitch("Missing", true).get());
  EXPECT_FALSE(StoredSwitch("Missing").get());
}

TEST(KeyOf, AppendsTheDecimalDigitsWithNoSeparator) {
  EXPECT_EQ(KeyOf("Level", 3), "Level3");
  EXPECT_EQ(KeyOf("Level", 12), "Level12");
  EXPECT_EQ(KeyOf("Star Velue", 0), "Star Velue0");
  EXPECT_EQ(KeyOf("Engine Cars", 3), "Engine Cars3");
  EXPECT_EQ(KeyOf("Cars", 2147483647), "Cars2147483647");
  EXPECT_EQ(StoredInt::Family("Fuel Cars", 2).key(), "Fuel Cars2");
}

}  // namespace
}  // namespace engine
