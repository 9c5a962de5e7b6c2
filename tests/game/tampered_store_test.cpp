// A store the game did not write: every saved key holding the largest or
// smallest number, -1, a value of the wrong type or a row of a type the store
// does not know. The menu opens and shows values in range, play starts a level
// that exists with a vehicle the player owns, the level ends, Next moves on as
// it should, and what the game only reads stays stored exactly as found.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "game/content/content.h"
#include "game/driving/cars.h"
#include "game/level/autopilot.h"
#include "game/menu/garage.h"
#include "game/menu/score_menu.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "tests/game/game_fixture.h"
#include "tests/platform/prefs/prefs_test_util.h"

namespace {

using engine::GameObject;
using engine::Prefs;

// JustPast: one step beyond what the game itself would store (a vehicle that
// exists but is not owned, four stars, a sixth upgrade, ...).
enum class Kind { Largest, Smallest, MinusOne, JustPast, WrongType, UnknownType };

// These names end up in the test names, so they must be distinct and made of letters or digits.
// The question mark is reached only by a value outside the enum.
const char* NameOf(Kind k) {
  switch (k) {
    case Kind::Largest:
      return "Largest";
    case Kind::Smallest:
      return "Smallest";
    case Kind::MinusOne:
      return "MinusOne";
    case Kind::JustPast:
      return "JustPast";
    case Kind::WrongType:
      return "WrongType";
    case Kind::UnknownType:
      return "UnknownType";
  }
  return "?";
}

// Every key of the saved state, grouped as the game uses them.
std::map<std::string, std::vector<std::string>> KeyGroups() {
  const GameContent& c = Content();
  std::map<std::string, std::vector<std::string>> g;
  // Each of these keys forms a group of its own, named after itself, so it is also damaged alone.
  for (const char* k :
       {"COINS", "BERLIAN", "SELECT Cars", "SELECT Stage", "Star", "Total Level", "Star Game", "StarPreviewDone"})
    g[k] = {k};
  g["Audio"] = {"Music Settings", "Sfx Settings", "Volume Music", "Volume Sfx"};
  // Per-vehicle keys are a name followed directly by the index, so vehicle 2 gives Cars2, Engine
  // Cars2, Fuel Cars2 and one upgrade key for each garage entry.
  for (const VehicleDef& v : c.vehicles) {
    const std::string n = std::to_string(v.index);
    g["Cars"].push_back("Cars" + n);
    g["Engine Cars"].push_back("Engine Cars" + n);
    g["Fuel Cars"].push_back("Fuel Cars" + n);
    for (const GarageDef& d : c.garage) g["Upgrades"].push_back(d.garageName + n);
  }
  for (const StageDef& s : c.stages) g["Stage"].push_back("Stage" + std::to_string(s.index));
  // The level keys run from 0 up to and including the count, the star keys stop one earlier. With
  // ten levels that is Level0 to Level10, but Star Velue0 to Star Velue9.
  for (int i = 0; i <= c.levelCount(); ++i) g["Level"].push_back("Level" + std::to_string(i));
  for (int i = 0; i < c.levelCount(); ++i) g["Star Velue"].push_back("Star Velue" + std::to_string(i));
  // The walk goes over a copy because its body adds to g. In g itself the new group would sort
  // between Engine Cars and Fuel Cars, and the walk would reach the list it is filling.
  for (const auto& [name, keys] : std::map(g))
    if (name != "Everything") g["Everything"].insert(g["Everything"].end(), keys.begin(), keys.end());
  return g;
}

// Decides which half of Row a key gets. A float setting left out here would be given int rows, and
// its range cases would turn into wrong-type cases.
bool IsFloatKey(const std::string& key) { return key == "Volume Music" || key == "Volume Sfx"; }

// Searching backwards from position 0 can match only at the very start, so Total Level does not
// count as starting with Level.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Works out the value one step too far for a key. Exact names are tested before prefixes, and the
// Engine Cars and Fuel Cars prefixes before the garage names, so that a garage name which begins
// the same way cannot claim those keys.
int JustPast(const std::string& key) {
  const GameContent& c = Content();
  const int levels = c.levelCount();
  if (key == "SELECT Cars") return c.vehicles.back().index;
  if (key == "SELECT Stage") return c.stages.back().index;
  if (key == "COINS" || key == "BERLIAN") return -1000000;
  if (key == "Star Game") return levels;
  if (key == "Total Level") return levels + 1;
  // Three stars a level is the most there can be, so ten levels give 31 here.
  if (key == "Star" || StartsWith(key, "Star Velue")) return 3 * levels + 1;
  if (StartsWith(key, "Level")) return 4;
  if (StartsWith(key, "Engine Cars") || StartsWith(key, "Fuel Cars")) return 20000;
  for (const GarageDef& d : c.garage)
    if (StartsWith(key, d.garageName)) return d.maxUpgrade + 1;
  // Ownership keys and the remaining flags end here. Owned accepts exactly 1, so a stored 2 must
  // not count as a purchase.
  return 2;
}

// The row as SQL values: (type, value).
std::string Row(const std::string& key, Kind kind) {
  // The returned text goes into the INSERT statement as it is, so each string brings its own SQL
  // quotes.
  const bool f = IsFloatKey(key);
  switch (kind) {
    case Kind::Largest:
      // 9e999 is beyond what a double holds, and SQLite reads it as infinity.
      return f ? "'float', 9e999" : "'int', " + std::to_string(INT_MAX);
    case Kind::Smallest:
      return f ? "'float', -3.4e38" : "'int', " + std::to_string(INT_MIN);
    case Kind::MinusOne:
      return f ? "'float', -1.0" : "'int', -1";
    case Kind::JustPast:
      return f ? "'float', 1.5" : "'int', " + std::to_string(JustPast(key));
    case Kind::WrongType:
      // An int key gets a float far outside the int range, so converting it blindly would not give
      // a usable number either.
      return f ? "'string', 'loud'" : "'float', 1e30";
    case Kind::UnknownType:
      return "'bool', 1";
  }
  return "";
}

struct Tamper {
  std::string group;
  Kind kind;
};

void PrintTo(const Tamper& t, std::ostream* os) { *os << t.group << " " << NameOf(t.kind); }

// Crosses each group with the six kinds. The Everything group is among them, so the damage is
// tried key group by key group and all together.
std::vector<Tamper> AllTampers() {
  std::vector<Tamper> all;
  for (const auto& [group, keys] : KeyGroups())
    for (Kind k : {Kind::Largest, Kind::Smallest, Kind::MinusOne, Kind::JustPast, Kind::WrongType, Kind::UnknownType})
      all.push_back({group, k});
  return all;
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// the spaces go: SELECT Cars with JustPast becomes SELECTCarsJustPast.
std::string TestName(const ::testing::TestParamInfo<Tamper>& info) {
  std::string name = info.param.group + NameOf(info.param.kind);
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

// Writes the damaged database before the game touches it. Prefs is left closed by SetUp, so each
// test opens it at the point where the game would and meets the rows as they were planted.
class TamperedStore : public test::GameRun, public ::testing::WithParamInterface<Tamper> {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    const Tamper& t = GetParam();
    keys = KeyGroups()[t.group];
    prefs_test::Db db(dir.path() / "prefs.sqlite3");
    ASSERT_EQ(db.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
                      "('int','float','string')), value NOT NULL); PRAGMA ignore_check_constraints=ON;"),
              SQLITE_OK);
    for (const std::string& key : keys)
      ASSERT_EQ(db.Exec("INSERT INTO prefs VALUES ('" + key + "', " + Row(key, t.kind) + ")"), SQLITE_OK) << db.Error();
    // Read back with the same columns and order as StoredRows, so the two lists can be compared
    // row by row.
    found = db.Rows("SELECT key, type, value FROM prefs ORDER BY key");
  }
  void TearDown() override {
    GameRun::TearDown();
    // The store is closed here because dir, which holds its file, is destroyed with the fixture
    // after TearDown.
    Prefs::Close();
  }
  // Opens the store as the game does, then runs the menu.
  void OpenMenu() {
    ASSERT_TRUE(Prefs::Open(dir.path()));
    StartGame(0);
    Frames(2);
  }
  // Reads the file through a connection of its own, past anything Prefs holds in memory. Only the
  // planted keys are asked for, so rows the game adds under other names do not disturb the
  // comparison.
  std::vector<std::string> StoredRows() {
    prefs_test::Db db(dir.path() / "prefs.sqlite3");
    return db.Rows("SELECT key, type, value FROM prefs WHERE key IN (" + KeyList() + ") ORDER BY key");
  }
  std::string KeyList() const {
    std::string list;
    for (const std::string& k : keys) list += (list.empty() ? "'" : ", '") + k + "'";
    return list;
  }
  // States ownership independently of the game's own code: the vehicle exists, and it is free or
  // its key holds exactly 1. The largest int is not ownership.
  static bool Owned(int vehicle) {
    const VehicleDef* v = Content().Vehicle(vehicle);
    return v && (v->free || Prefs::GetInt("Cars" + std::to_string(vehicle), 0) == 1);
  }
  // A missing label gives a marker text instead of a null access; the marker matches none of the
  // patterns and names the label in the failure.
  static std::string TextOf(const char* name) {
    GameObject* go = GameObject::Find(name);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<missing " + std::string(name) + ">";
  }

  test::TempDir dir;
  std::vector<std::string> keys;
  std::vector<std::string> found;
};

TEST_P(TamperedStore, TheMenuShowsValuesInRangeAndKeepsWhatItOnlyReads) {
  OpenMenu();
  const int levels = Content().levelCount();
  EXPECT_GE(ScoreMenu::coin, 0);
  EXPECT_GE(ScoreMenu::berlian, 0);
  // Accepts groups of three digits with single spaces, such as 2 147 483 647. A minus sign fails.
  EXPECT_TRUE(std::regex_match(TextOf("Coins"), std::regex(R"(\d{1,3}( \d{3})*)"))) << TextOf("Coins");
  EXPECT_TRUE(std::regex_match(TextOf("Gems"), std::regex(R"(\d+)"))) << TextOf("Gems");
  std::smatch m;
  // The match results point into this string, so it has to be a named variable that outlives them.
  const std::string stars = TextOf("Star Text");
  ASSERT_TRUE(std::regex_match(stars, m, std::regex(R"((\d+)/(\d+))"))) << stars;
  EXPECT_LE(std::stoi(m[1]), std::stoi(m[2]));
  EXPECT_EQ(std::stoi(m[2]), 3 * levels);

  ASSERT_TRUE(Click("Tab GARAGE"));
  Frames(1);
  int garages = 0;
  for (const GarageDef& def : Content().garage) {
    GameObject* button = GameObject::Find(def.garageName);
    ASSERT_NE(button, nullptr) << def.garageName;
    const Garage* g = button->GetComponent<Garage>();
    ++garages;
    // The garage must have settled on an owned vehicle even when the stored selection names
    // another or none.
    EXPECT_TRUE(Owned(g->vehicle())) << def.garageName << " works on vehicle " << g->vehicle();
    EXPECT_GE(g->level(), 0);
    EXPECT_LE(g->level(), def.maxUpgrade);
    const std::string shown = button->transform().Find("Level")->gameObject().GetComponent<engine::Text>()->text();
    EXPECT_EQ(shown, std::to_string(g->level()) + "/" + std::to_string(def.maxUpgrade));
  }
  EXPECT_GT(garages, 0);

  // The menu rewrites its star caches, and the settings panel stores what its
  // toggles and sliders show as they are set at start; everything else it
  // only reads.
  auto isCache = [](const std::string& row) {
    // Rows read as key, bar, type, bar, value. The bar after Star keeps Star Game and
    // StarPreviewDone out of the exception, while Star Velue and Volume are left open to cover all
    // their keys.
    for (const char* rewritten : {"Star|", "Star Velue", "Total Level|", "Music Settings|", "Sfx Settings|", "Volume "})
      if (StartsWith(row, rewritten)) return true;
    return false;
  };
  std::vector<std::string> before, after;
  for (const auto& r : found)
    if (!isCache(r)) before.push_back(r);
  for (const auto& r : StoredRows())
    if (!isCache(r)) after.push_back(r);
  // Type and value are compared as well as the key, so a silent repair of a read-only key fails
  // too.
  EXPECT_EQ(after, before);
}

TEST_P(TamperedStore, PlayStartsALevelWithAnOwnedVehicleThatEndsAndNextMovesOn) {
  EnableAutopilot(false);
  OpenMenu();
  // The autopilot presses play, drives, presses next; two reports show that
  // Next moved on from the first level played.
  ASSERT_TRUE(Until([&] { return reports.size() >= 2 || engine::Engine::quitRequested(); }, 900))
      << "the first level never ended";
  ASSERT_GE(reports.size(), 1u);
  const std::string& first = reports[0];
  // A report without the field becomes -1 and fails the range check below.
  const int level = static_cast<int>(test::JsonNumber(first, "level").value_or(-1));
  EXPECT_GE(level, 1) << first;
  EXPECT_LE(level, Content().levelCount()) << first;
  EXPECT_GE(test::JsonNumber(first, "seconds").value_or(1e9), 0) << first;
  EXPECT_LT(test::JsonNumber(first, "seconds").value_or(1e9), 400) << first;
  // Only three stars on level 1 oblige Next to reach a second level here; any other result may end
  // with one report.
  if (test::JsonBool(first, "finished") == true && test::JsonNumber(first, "stars") == 3 && level == 1) {
    EXPECT_GE(reports.size(), 2u) << "three stars on level 1 move on to level 2";
  }
}

TEST_P(TamperedStore, TheSelectedVehicleIsOwnedAndDrivesWithBoundedBonuses) {
  ASSERT_TRUE(Prefs::Open(dir.path()));
  // Starts level 1 directly, so the vehicle choice has to hold without the menu having run first.
  StartGame(1);
  Frames(2);
  GameObject* body = GameObject::FindWithTag("Car");
  ASSERT_NE(body, nullptr);
  const Cars* cars = body->GetComponent<Cars>();
  ASSERT_NE(cars, nullptr);
  EXPECT_TRUE(Owned(cars->vehicleIndex())) << "vehicle " << cars->vehicleIndex();
  const VehicleDef& def = *Content().Vehicle(cars->vehicleIndex());
  const int maxSteps = Content().Garage(UpgradeKind::Fuel)->maxUpgrade;
  EXPECT_GE(Cars::FuelEngine, def.fuel);
  // Each step may add at most 10, so five steps allow 50 above the vehicle's own fuel. A stored
  // 20000 must not get through.
  EXPECT_LE(Cars::FuelEngine, def.fuel + 10.0f * static_cast<float>(maxSteps));
  // The lower bounds matter as much: a negative stored bonus must not make the vehicle worse than
  // it was sold.
  EXPECT_GE(cars->speedCar, def.speedCar);
  EXPECT_LE(cars->speedCar,
            def.speedCar + 10.0f * static_cast<float>(Content().Garage(UpgradeKind::Engine)->maxUpgrade));
}

INSTANTIATE_TEST_SUITE_P(EveryKey, TamperedStore, ::testing::ValuesIn(AllTampers()), TestName);

// With every key damaged at once, every level still starts and ends.
class EveryLevelOnATamperedStore : public TamperedStore {};

TEST_P(EveryLevelOnATamperedStore, StartsAndEnds) {
  ASSERT_TRUE(Prefs::Open(dir.path()));
  for (int level = 1; level <= Content().levelCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Emptied for each level, since exactly one report is expected from each run.
    reports.clear();
    // With true, the run is expected to quit after its one report; the play test passes false and
    // expects it to go on.
    EnableAutopilot(true);
    StartGame(level);
    ASSERT_TRUE(RunUntilQuit(400)) << "it never ended";
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(test::JsonNumber(reports[0], "level"), level);
    // Ends the run but not the store, so later levels start on the damaged rows together with
    // whatever earlier levels saved.
    engine::ResetRun();
  }
}

// Deriving a new suite keeps this long test away from the single-key groups, and the tests of
// TamperedStore are not repeated for it.
INSTANTIATE_TEST_SUITE_P(EveryKeyAtOnce, EveryLevelOnATamperedStore,
                         ::testing::Values(Tamper{"Everything", Kind::Largest}, Tamper{"Everything", Kind::Smallest},
                                           Tamper{"Everything", Kind::JustPast}, Tamper{"Everything", Kind::WrongType},
                                           Tamper{"Everything", Kind::UnknownType}),
                         TestName);

}  // namespace
