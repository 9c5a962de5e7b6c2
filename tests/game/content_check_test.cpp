// Content files damaged member by member: each bad member costs one error that
// names the file, the member and what is allowed, and the loader goes on with
// a value the game can use. Files that are not regular files are never read.
#include "game/content/content_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/content/content.h"
#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

// Parses the file anew on each call and returns the document by value, so a caller may damage its
// copy freely. A missing file leaves the stream unreadable and json::parse throws, which fails the
// test instead of letting it run on an empty document.
json Shipped(const std::string& relative) {
  std::ifstream in(AssetDir() / relative);
  return json::parse(in);
}

// An array of n copies of one element, for going past the caps on list lengths. The element must
// be acceptable in itself: an entry that logged an error of its own would break the rule of one
// error per case.
json ManyObjects(size_t n, const json& each) { return json(std::vector<json>(n, each)); }

// Exactly one error line, and it names the file, the member and the range.
void ExpectOneClearError(const engine::LogCapture& log, const std::string& file, const std::string& member,
                         const std::string& allowed) {
  // Only lines at the Error level count; warnings and notes may accompany them without failing the
  // case.
  std::vector<std::string> errors;
  for (const auto& line : log.lines())
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  // A failed ASSERT returns from this helper only. The caller goes on to check the value that was
  // read, so one bad case can report both a wrong message and a wrong value.
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0] + " | " + errors.back());
  // Searching with rfind from position 0 makes this a prefix test: the line has to start with, for
  // example, "game.json: vehicles[0].fuel", not merely contain it.
  EXPECT_EQ(errors[0].rfind(file + ": " + member, 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(allowed), std::string::npos) << errors[0];
}

// One damaged member and what should come of it. The outcome is reduced to a single double so that
// numbers, list sizes and yes-or-no facts share one table; a yes-or-no fact is read as 1 or 0.
struct GameCase {
  const char* pointer;  // where in game.json the bad value goes
  json value;
  const char* member;   // as the error names it
  const char* allowed;  // as the error states it
  std::function<double(const GameContent&)> read;
  double expected;
};

// The rows show several kinds of repair. A number out of range mostly moves to the nearest end
// (fuel -5 becomes 1), while a wrong type or a fraction where a whole number is needed gives the
// default (totalBox 2.5 becomes VehicleDef{}.totalBox). A list that is too long is cut at its cap,
// and an entry that cannot be used, such as a garage of unknown kind, is dropped.
TEST(ContentCheck, EveryMemberOfTheGameFileIsHeldToItsRange) {
  // The return type is spelled out because a lambda would otherwise return a copy of the vehicle.
  // The rows capture v0 by reference, which holds as long as the table stays inside this test.
  const auto v0 = [](const GameContent& c) -> const VehicleDef& { return c.vehicles[0]; };
  // Some rows do not end at the nearest limit. A bad index is replaced by the entry's place
  // counted from 1, so vehicles[1] with -3 becomes 2, and a bad star threshold gives 2 at position
  // 3 and 6 at position 5 rather than 0 or 54. When two entries share an index or a garage name,
  // the later one is blamed and dropped: writing "Tank" into garage[1] gives an error about
  // garage[2], and the fuel garage is gone.
  const GameCase cases[] = {
      {"/version", 99999999999.0, "version", "from 0 to 1000000", [](auto& c) { return c.version; }, 1000000},
      {"/vehicles/0/index", 2000000000, "vehicles[0].index", "from 1 to 4", [&](auto& c) { return v0(c).index; }, 1},
      {"/vehicles/1/index", -3, "vehicles[1].index", "from 1 to 4", [](auto& c) { return c.vehicles[1].index; }, 2},
      {"/vehicles/1/index", 1, "vehicles[1].index", "no earlier entry has",
       [](auto& c) { return c.Vehicle(2) == nullptr && c.vehicles.size() == 3 ? 1 : 0; }, 1},
      {"/vehicles/0/priceCoins", 99999999999.0, "vehicles[0].priceCoins", "from 0 to 100000000",
       [&](auto& c) { return v0(c).priceCoins; }, 100000000},
      {"/vehicles/0/priceBerlian", -7, "vehicles[0].priceBerlian", "from 0 to",
       [&](auto& c) { return v0(c).priceBerlian; }, 0},
      {"/vehicles/0/speedCar", 1e30, "vehicles[0].speedCar", "from 0 to 3600", [&](auto& c) { return v0(c).speedCar; },
       3600},
      {"/vehicles/0/fuel", -5, "vehicles[0].fuel", "from 1 to 10000", [&](auto& c) { return v0(c).fuel; }, 1},
      {"/vehicles/0/totalBox", 2.5, "vehicles[0].totalBox", "a whole number from 0 to 12",
       [&](auto& c) { return v0(c).totalBox; }, VehicleDef{}.totalBox},
      {"/vehicles/0/card/box", 1000, "vehicles[0].card.box", "from 0 to 99", [&](auto& c) { return v0(c).cardBox; },
       99},
      {"/vehicles/0/body/length", 0, "vehicles[0].body.length", "from 1 to 8",
       [&](auto& c) { return v0(c).chassisLength; }, 1},
      {"/vehicles/0/body/density", 0, "vehicles[0].body.density", "from 0.05 to 50",
       [&](auto& c) { return v0(c).bodyDensity; }, 0.05f},
      {"/vehicles/0/body/cabinHeight", 1e9, "vehicles[0].body.cabinHeight", "from 0.1 to 3",
       [&](auto& c) { return v0(c).cabinHeight; }, 3},
      {"/vehicles/0/body/bedWall", -1, "vehicles[0].body.bedWall", "from 0 to 2",
       [&](auto& c) { return v0(c).bedWall; }, 0},
      {"/vehicles/0/box/density", 1e6, "vehicles[0].box.density", "from 0.05 to 50",
       [&](auto& c) { return v0(c).boxDensity; }, 50},
      {"/vehicles/0/box/friction", -2, "vehicles[0].box.friction", "from 0 to 5",
       [&](auto& c) { return v0(c).boxFriction; }, 0},
      {"/vehicles/0/frontWheel/x", 1e30, "vehicles[0].frontWheel.x", "from -5 to 5",
       [&](auto& c) { return v0(c).front.x; }, 5},
      {"/vehicles/0/backWheel/y", -1e30, "vehicles[0].backWheel.y", "from -3 to 3",
       [&](auto& c) { return v0(c).back.y; }, -3},
      {"/vehicles/0/frontWheel/density", 0, "vehicles[0].frontWheel.density", "from 0.05 to 50",
       [&](auto& c) { return v0(c).front.density; }, 0.05f},
      {"/vehicles/0/suspension/frequency", 1000, "vehicles[0].suspension.frequency", "from 0.5 to 30",
       [&](auto& c) { return v0(c).suspension.frequency; }, 30},
      {"/vehicles/0/suspension/damping", "stiff", "vehicles[0].suspension.damping", "a number from 0 to 2",
       [&](auto& c) { return v0(c).suspension.damping; }, SuspensionDef{}.damping},
      {"/vehicles/0/name", std::string(1000, 'x'), "vehicles[0].name", "at most 40 characters",
       [&](auto& c) { return v0(c).name == VehicleDef{}.name ? 1 : 0; }, 1},
      {"/vehicles/0/useBerlian", "yes", "vehicles[0].useBerlian", "true or false",
       [&](auto& c) { return v0(c).useBerlian ? 1 : 0; }, 0},
      {"/vehicles", ManyObjects(100000, json::object()), "vehicles", "more than the 16 allowed",
       [](auto& c) { return c.vehicles.size(); }, 16},
      {"/stages/0/index", 99, "stages[0].index", "from 1 to 3", [](auto& c) { return c.stages[0].index; }, 1},
      {"/stages/0/levels", json(std::vector<int>(100000, 1)), "stages[0].levels", "more than the 99 allowed",
       [](auto& c) { return c.stages[0].levels.size(); }, 99},
      {"/stages/0/levels/2", 19, "stages[0].levels[2]", "from 1 to 18",
       [](auto& c) { return c.stages[0].levels.size(); }, 5},
      {"/stages/1/priceCoins", -1, "stages[1].priceCoins", "from 0 to", [](auto& c) { return c.stages[1].priceCoins; },
       0},
      {"/starThresholds", json(std::vector<int>(100000, 0)), "starThresholds", "more than the 99 allowed",
       [](auto& c) { return c.levelCount(); }, 99},
      {"/starThresholds/3", -1, "starThresholds[3]", "from 0 to 54", [](auto& c) { return c.starThresholds[3]; }, 2},
      {"/starThresholds/5", 99999999999.0, "starThresholds[5]", "from 0 to 54",
       [](auto& c) { return c.starThresholds[5]; }, 6},
      {"/garage/0/garageName", "Level", "garage[0].garageName", "no other saved key's prefix",
       [](auto& c) { return c.Garage(UpgradeKind::Engine) == nullptr && c.garage.size() == 3 ? 1 : 0; }, 1},
      {"/garage/0/garageName", "Engine2", "garage[0].garageName", "ends in no digit",
       [](auto& c) { return c.Garage(UpgradeKind::Engine) == nullptr ? 1 : 0; }, 1},
      {"/garage/1/garageName", "Tank", "garage[2].garageName", "a name of its own",
       [](auto& c) { return c.Garage(UpgradeKind::Fuel) == nullptr ? 1 : 0; }, 1},
      {"/garage/0/kind", "turbo", "garage[0].kind", "engine, suspension, fuel or tire",
       [](auto& c) { return c.garage.size(); }, 3},
      {"/garage/0/maxUpgrade", 1000, "garage[0].maxUpgrade", "from 0 to 20",
       [](auto& c) { return c.garage[0].maxUpgrade; }, 20},
      {"/garage/1/perLevel", 100, "garage[1].perLevel", "from 0 to 5", [](auto& c) { return c.garage[1].perLevel; }, 5},
      {"/shop/0/priceBerlian", -1, "shop[0].priceBerlian", "from 0 to", [](auto& c) { return c.shop[0].priceBerlian; },
       0},
      {"/shop/0/valueCoins", 1e12, "shop[0].valueCoins", "from 0 to 100000000",
       [](auto& c) { return c.shop[0].valueCoins; }, 100000000},
      {"/shop", ManyObjects(10000, json::object()), "shop", "more than the 8 allowed",
       [](auto& c) { return c.shop.size(); }, 8},
  };
  for (const GameCase& k : cases) {
    // The value is cut to 40 characters because some rows hold lists of 100000 elements, which
    // would bury the failure message.
    SCOPED_TRACE(std::string(k.pointer) + " = " + k.value.dump().substr(0, 40));
    // Each case starts from an undamaged document, so the only error it can log comes from its own
    // change.
    json doc = Shipped("game.json");
    // Indexing a non-const document by pointer creates an object member that is absent, so a row
    // also works for an optional member the shipped file leaves out.
    doc[json::json_pointer(k.pointer)] = k.value;
    // Opened before the parse and closed at the end of the turn, so the lines counted below belong
    // to this case alone.
    engine::LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    const GameContent c = ParseContent(doc.dump(), "game.json");
    // The bound is generous for an ordinary file; it is there for the oversized lists, which must
    // be cut short and not worked through at length. The time includes turning the document into
    // text.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    ExpectOneClearError(log, "game.json", k.member, k.allowed);
    // Both sides are narrowed to float first, since a limit such as 0.05f is not the same number
    // as the double 0.05. The comparison then allows the few units of rounding that
    // EXPECT_FLOAT_EQ permits.
    EXPECT_FLOAT_EQ(static_cast<float>(k.read(c)), static_cast<float>(k.expected));
  }
}

// The counterpart of GameCase for a level file: the same columns, with the result read from a
// LevelDef.
struct LevelCase {
  const char* pointer;
  json value;
  const char* member;
  const char* allowed;
  std::function<double(const LevelDef&)> read;
  double expected;
};

// Terrain numbers are brought to the nearest limit, but a pickup with an unknown tag or an x off
// the road is left out altogether. A bad height alone does not cost the pickup: it is lowered to
// 50 and the pickup stays.
TEST(ContentCheck, EveryMemberOfALevelFileIsHeldToItsRange) {
  const json shipped = Shipped("levels/05.json");
  // Taken from the file so that adding or removing pickups in level 5 does not break the two rows
  // that expect exactly one fewer.
  const size_t pickups = shipped["pickups"].size();
  // The seed's upper limit, 4294967295, is the largest unsigned 32-bit number. The row with 100000
  // pickups uses a valid tag and position, so the length of the list is the only thing wrong with
  // it.
  const LevelCase cases[] = {
      {"/stage", 9, "stage", "from 1 to 3", [](auto& d) { return d.stage; }, 1},
      {"/finishX", 1e30, "finishX", "from 20 to 5000", [](auto& d) { return d.finishX; }, 5000},
      {"/terrain/seed", -1, "terrain.seed", "from 0 to 4294967295", [](auto& d) { return d.terrain.seed; }, 0},
      {"/terrain/seed", 1e20, "terrain.seed", "from 0 to 4294967295", [](auto& d) { return d.terrain.seed; },
       4294967295.0},
      {"/terrain/baseHeight", 1e6, "terrain.baseHeight", "from -100 to 100",
       [](auto& d) { return d.terrain.baseHeight; }, 100},
      {"/terrain/amplitude", 1000, "terrain.amplitude", "from 0 to 50", [](auto& d) { return d.terrain.amplitude; },
       50},
      {"/terrain/wavelength", 0, "terrain.wavelength", "from 5 to 1000", [](auto& d) { return d.terrain.wavelength; },
       5},
      {"/terrain/bumps", -1, "terrain.bumps", "from 0 to 5", [](auto& d) { return d.terrain.bumps; }, 0},
      {"/terrain/startFlat", 1e9, "terrain.startFlat", "from 5 to 360", [](auto& d) { return d.terrain.startFlat; },
       360},
      {"/terrain/endFlat", 1e9, "terrain.endFlat", "from 5 to 500", [](auto& d) { return d.terrain.endFlat; }, 500},
      {"/terrain/step", 0, "terrain.step", "from 0.25 to 5", [](auto& d) { return d.terrain.step; }, 0.25},
      {"/terrain/maxSlope", 90, "terrain.maxSlope", "from 0 to 45", [](auto& d) { return d.terrain.maxSlope; }, 45},
      {"/terrain/maxKink", 0, "terrain.maxKink", "from 0.5 to 90", [](auto& d) { return d.terrain.maxKink; }, 0.5},
      {"/terrain/rough", 3, "terrain.rough", "from 0 to 1", [](auto& d) { return d.terrain.rough; }, 1},
      {"/terrain/rough", "bumpy", "terrain.rough", "from 0 to 1", [](auto& d) { return d.terrain.rough; }, 0},
      {"/terrain/roughLength", 0, "terrain.roughLength", "from 1 to 20", [](auto& d) { return d.terrain.roughLength; },
       1},
      {"/terrain/roughShare", -0.5, "terrain.roughShare", "from 0 to 1", [](auto& d) { return d.terrain.roughShare; },
       0},
      {"/pickups", ManyObjects(100000, json{{"tag", "Koin1"}, {"x", 50}}), "pickups", "more than the 1000 allowed",
       [](auto& d) { return d.pickups.size(); }, 1000},
      {"/pickups/0/tag", "Koin7", "pickups[0].tag", "Koin1, Koin5", [](auto& d) { return d.pickups.size(); },
       static_cast<double>(pickups - 1)},
      {"/pickups/0/x", 1e30, "pickups[0].x", "from 0 to 400", [](auto& d) { return d.pickups.size(); },
       static_cast<double>(pickups - 1)},
      {"/pickups/0/height", 1e30, "pickups[0].height", "from -2 to 50", [](auto& d) { return d.pickups[0].height; },
       50},
  };
  for (const LevelCase& k : cases) {
    SCOPED_TRACE(std::string(k.pointer) + " = " + k.value.dump().substr(0, 40));
    // The file was parsed once above; each case damages a copy and leaves the original whole for
    // the next.
    json doc = shipped;
    doc[json::json_pointer(k.pointer)] = k.value;
    engine::LogCapture log;
    // The text is handed over directly and no file is opened here; "05.json" is the name the error
    // is expected to carry.
    const LevelDef d = ParseLevel(doc.dump(), 5, "05.json");
    ExpectOneClearError(log, "05.json", k.member, k.allowed);
    // As a float, 4294967295 rounds to 4294967296. This happens on both sides, so the seed row
    // still compares equal.
    EXPECT_FLOAT_EQ(static_cast<float>(k.read(d)), static_cast<float>(k.expected));
  }
}

// Guards the other direction: limits that are too tight for the real content would show up here.
// Lines of any level count, not just errors.
TEST(ContentCheck, TheShippedFilesPassWithoutAWord) {
  engine::LogCapture log;
  ParseContent(Shipped("game.json").dump(), "game.json");
  for (int n = 1; n <= Content().levelCount(); ++n) LoadLevel(n);
  // Reading lines()[0] is sound only because the streamed message is evaluated when the check
  // fails, and then there is at least one line.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
}

// Only a regular file of a sane size is read: a FIFO in a level's place must
// not hold the start, nor /dev/zero feed it without end.
TEST(ContentCheck, OnlyRegularFilesUpToTheCapAreRead) {
  test::TempDir dir;
  const auto fifo = dir.path() / "fifo.json";
  // Nothing ever opens the writing end, so a plain blocking open for reading would hang the test
  // here instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto big = dir.path() / "big.json";
  {
    // The inner scope closes the stream, which flushes it; otherwise the file could still be short
    // of its full size when it is checked.
    std::ofstream out(big);
    // One byte past the cap, the smallest size that must be refused.
    out << std::string(content_limits::kMaxFileBytes + 1, ' ');
  }
  // The file's type has to be checked as well as its size: a device such as /dev/zero reports a
  // size of 0 and would pass a size check alone. The text "No such file" is the system's own
  // wording for a missing path.
  const struct {
    std::filesystem::path path;
    const char* why;
  } refused[] = {
      {fifo, "not a regular file"}, {"/dev/zero", "not a regular file"},           {dir.path(), "not a regular file"},
      {big, "larger than"},         {dir.path() / "missing.json", "No such file"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.path.string());
    std::string error;
    EXPECT_FALSE(ReadContentFile(r.path, error).has_value());
    EXPECT_NE(error.find(r.why), std::string::npos) << error;
  }
  std::string error;
  // A failed read becomes an empty string, so the check fails and prints the error instead of
  // throwing on an empty optional.
  EXPECT_EQ(ReadContentFile(AssetDir() / "levels" / "01.json", error).value_or("").substr(0, 1), "{");

  // Through the loader: a FIFO where level 1 should be gives the flat road at once.
  const auto assets = dir.path() / "assets";
  std::filesystem::create_directories(assets / "levels");
  ASSERT_EQ(mkfifo((assets / "levels" / "01.json").c_str(), 0600), 0);
  const char* before = std::getenv("CRATE_ASSET_DIR");
  // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = before ? before : "";
  // Works only if the loader looks up the asset directory when LoadLevel is called and not once at
  // start-up.
  setenv("CRATE_ASSET_DIR", assets.c_str(), 1);
  engine::LogCapture log;
  const LevelDef d = LoadLevel(1);
  // Put back before the checks, so later tests in this process find their assets again. A variable
  // that was not set is removed, since setting it to an empty string would not be the same state.
  if (before)
    setenv("CRATE_ASSET_DIR", saved.c_str(), 1);
  else
    unsetenv("CRATE_ASSET_DIR");
  // An amplitude of 0 marks the built-in flat road, so the refused file ended in a playable level.
  EXPECT_EQ(d.terrain.amplitude, 0);
  EXPECT_TRUE(log.ContainsText("not a regular file"));
}

}  // namespace
