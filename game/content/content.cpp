/*
 * Turns the JSON files into the records the game is built from, and a level record into ground.
 * Content() finds game.json through AssetDir, has it checked and parsed once, and keeps the
 * result; LoadLevel does the same for one level file on every call, without keeping it. The Parse
 * functions start from a record full of defaults and overwrite only what the file gives properly,
 * so a partial file still yields a usable record. Terrain then computes its points once from a
 * LevelDef, and HeightAt interpolates between them.
 */
#include "game/content/content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/content/content_check.h"
#include "platform/core/log.h"

using nlohmann::json;

namespace {

// A file with a higher version is only warned about and still read.
constexpr int kContentVersion = 1;

// Every Parse* below reads a document that CheckGameContent or
// CheckLevelContent has already held to its ranges, so the values are taken as
// they stand: a range lives in the checker alone, where a bad value is named.

// Reads `key` of `obj` as T; a missing key keeps `value`, a value of the wrong
// type logs a warning and keeps it too.
template <class T>
void Read(const json& obj, const char* key, T& value, const std::string& where) {
  // An explicit null counts as a missing key: the default stays and nothing is logged.
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return;
  try {
    if constexpr (std::is_same_v<T, bool>) {
      if (!it->is_boolean()) throw json::type_error::create(302, "not a boolean", nullptr);
    } else if constexpr (std::is_arithmetic_v<T>) {
      // Without this test the library would accept true for an int and store 1.
      if (!it->is_number()) throw json::type_error::create(302, "not a number", nullptr);
      // A whole number past the member's type would wrap around silently.
      if constexpr (std::is_integral_v<T>) {
        // The comparison is made in double, before any narrowing: for an int, 3.0 passes, while
        // 2.5 and 3000000000 are refused.
        const double d = it->template get<double>();
        if (d != std::floor(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max()))
          throw json::type_error::create(302, "not a whole number in range", nullptr);
      }
    }
    // For a list, one entry that cannot be converted, such as a string among numbers, throws here
    // and the whole list keeps its default.
    T parsed = it->get<T>();
    // Tested after the conversion, because a number like 1e39 fits the parser's double but not a
    // float.
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(parsed)) throw json::type_error::create(302, "not finite", nullptr);
    }
    // Assigned last, so a throw in the steps above leaves the caller's default untouched.
    value = parsed;
  } catch (const json::exception&) {
    engine::Debug::LogWarning(where + ": '" + key + "' has the wrong type; using its default");
  }
}

// Accepts exactly '#' and six hex digits of either case, and writes `out` only on success.
// "#ff8000" builds v = 0xff8000, which splits into 255, 128 and 0.
bool ParseColor(const std::string& text, engine::Color& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned v = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = text[i];
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<unsigned>(d);
  }
  out = engine::Color::Rgb(static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
                           static_cast<int>(v & 255));
  return true;
}

void ReadColor(const json& obj, const char* key, engine::Color& value, const std::string& where) {
  std::string text;
  Read(obj, key, text, where);
  // A missing key or wrong type leaves the text empty; Read has already warned where needed, so no
  // second message follows.
  if (text.empty()) return;
  if (!ParseColor(text, value)) engine::Debug::LogWarning(where + ": '" + key + "' is not a #rrggbb colour");
}

void ReadWheel(const json& obj, const char* key, WheelDef& w, const std::string& where) {
  auto it = obj.find(key);
  // Without its block a wheel keeps what VehicleDef gave it, so the back wheel stays at x = -1.2
  // instead of taking WheelDef's own 1.2.
  if (it == obj.end() || !it->is_object()) return;
  Read(*it, "x", w.x, where);
  Read(*it, "y", w.y, where);
  Read(*it, "radius", w.radius, where);
  Read(*it, "density", w.density, where);
  Read(*it, "friction", w.friction, where);
}

void ReadHandling(const json& v, HandlingDef& h, const std::string& where) {
  auto it = v.find("handling");
  if (it == v.end() || !it->is_object()) return;
  Read(*it, "ballastDensity", h.ballastDensity, where);
  Read(*it, "ballastHeight", h.ballastHeight, where);
  Read(*it, "ballastShift", h.ballastShift, where);
  Read(*it, "ballastLength", h.ballastLength, where);
  Read(*it, "rollingDrag", h.rollingDrag, where);
}

VehicleDef ParseVehicle(const json& v, int position) {
  VehicleDef d;
  // The position in the list, counted from 1, serves as index unless the file gives one. Log lines
  // name the position even then.
  d.index = position;
  const std::string where = "vehicle " + std::to_string(position);
  Read(v, "index", d.index, where);
  Read(v, "name", d.name, where);
  Read(v, "style", d.style, where);
  Read(v, "free", d.free, where);
  Read(v, "useBerlian", d.useBerlian, where);
  Read(v, "priceCoins", d.priceCoins, where);
  Read(v, "priceBerlian", d.priceBerlian, where);
  Read(v, "speedCar", d.speedCar, where);
  Read(v, "fuel", d.fuel, where);
  Read(v, "totalBox", d.totalBox, where);
  if (auto c = v.find("card"); c != v.end() && c->is_object()) {
    Read(*c, "box", d.cardBox, where);
    Read(*c, "engine", d.cardEngine, where);
    Read(*c, "fuel", d.cardFuel, where);
    Read(*c, "tire", d.cardTire, where);
  }
  if (auto b = v.find("body"); b != v.end() && b->is_object()) {
    Read(*b, "length", d.chassisLength, where);
    Read(*b, "height", d.chassisHeight, where);
    Read(*b, "density", d.bodyDensity, where);
    Read(*b, "cabinLength", d.cabinLength, where);
    Read(*b, "cabinHeight", d.cabinHeight, where);
    Read(*b, "bedWall", d.bedWall, where);
    ReadColor(*b, "color", d.bodyColor, where);
    ReadColor(*b, "cabinColor", d.cabinColor, where);
  }
  if (auto b = v.find("box"); b != v.end() && b->is_object()) {
    Read(*b, "size", d.boxSize, where);
    Read(*b, "density", d.boxDensity, where);
    Read(*b, "friction", d.boxFriction, where);
  }
  ReadWheel(v, "frontWheel", d.front, where);
  ReadWheel(v, "backWheel", d.back, where);
  if (auto s = v.find("suspension"); s != v.end() && s->is_object()) {
    Read(*s, "frequency", d.suspension.frequency, where);
    Read(*s, "damping", d.suspension.damping, where);
  }
  ReadHandling(v, d.handling, where);
  return d;
}

StageDef ParseStage(const json& s, int position) {
  StageDef d;
  d.index = position;
  const std::string where = "stage " + std::to_string(position);
  Read(s, "index", d.index, where);
  Read(s, "name", d.name, where);
  Read(s, "free", d.free, where);
  Read(s, "useBerlian", d.useBerlian, where);
  Read(s, "priceCoins", d.priceCoins, where);
  Read(s, "priceBerlian", d.priceBerlian, where);
  Read(s, "levels", d.levels, where);
  if (auto t = s.find("theme"); t != s.end() && t->is_object()) {
    ReadColor(*t, "skyTop", d.theme.skyTop, where);
    ReadColor(*t, "skyBottom", d.theme.skyBottom, where);
    ReadColor(*t, "ground", d.theme.ground, where);
    ReadColor(*t, "surface", d.theme.surface, where);
    ReadColor(*t, "hills", d.theme.hills, where);
  }
  return d;
}

GarageDef ParseGarage(const json& g, int position) {
  GarageDef d;
  const std::string where = "garage button " + std::to_string(position);
  // A missing kind means engine. An unknown one is logged and also ends as Engine, the default in
  // GarageDef, so the entry is kept.
  std::string kind = "engine";
  Read(g, "kind", kind, where);
  if (kind == "engine")
    d.kind = UpgradeKind::Engine;
  else if (kind == "suspension")
    d.kind = UpgradeKind::Suspension;
  else if (kind == "fuel")
    d.kind = UpgradeKind::Fuel;
  else if (kind == "tire")
    d.kind = UpgradeKind::Tire;
  else
    engine::Debug::LogWarning(where + ": unknown kind '" + kind + "'");
  Read(g, "garageName", d.garageName, where);
  Read(g, "maxUpgrade", d.maxUpgrade, where);
  Read(g, "useBerlian", d.useBerlian, where);
  Read(g, "priceCoins", d.priceCoins, where);
  Read(g, "priceBerlian", d.priceBerlian, where);
  Read(g, "perLevel", d.perLevel, where);
  return d;
}

ShopOfferDef ParseOffer(const json& o, int position) {
  ShopOfferDef d;
  const std::string where = "shop offer " + std::to_string(position);
  Read(o, "useBerlian", d.useBerlian, where);
  Read(o, "priceBerlian", d.priceBerlian, where);
  Read(o, "priceCoins", d.priceCoins, where);
  Read(o, "valueBerlian", d.valueBerlian, where);
  Read(o, "valueCoins", d.valueCoins, where);
  return d;
}

// Splits the optional result into a flag and a text. On failure the text is empty, so callers must
// look at `ok` to tell an unreadable file from an empty one.
std::string ReadFile(const std::filesystem::path& path, bool& ok, std::string& error) {
  std::optional<std::string> bytes = ReadContentFile(path, error);
  ok = bytes.has_value();
  return bytes ? std::move(*bytes) : std::string();
}

// The smallest content that passes ParseContent's own test for emptiness: one free vehicle and one
// free stage, both with index 1, and a single level that needs 0 stars. Garage and shop stay
// empty.
GameContent BuiltInContent() {
  GameContent c;
  VehicleDef v;
  v.free = true;
  c.vehicles.push_back(v);
  StageDef s;
  s.free = true;
  s.levels = {1};
  c.stages.push_back(s);
  c.starThresholds = {0};
  return c;
}

}  // namespace

// Looks for the `index` field, not the place in the list; with duplicates the first wins. The
// pointer leads into the vector, so it holds only while `vehicles` is unchanged.
const VehicleDef* GameContent::Vehicle(int index) const {
  for (const auto& v : vehicles)
    if (v.index == index) return &v;
  return nullptr;
}

const StageDef* GameContent::Stage(int index) const {
  for (const auto& s : stages)
    if (s.index == index) return &s;
  return nullptr;
}

// A level that no stage lists is given to the first stage, so the result is null only when there
// are no stages at all.
const StageDef* GameContent::StageOfLevel(int level) const {
  for (const auto& s : stages)
    if (std::find(s.levels.begin(), s.levels.end(), level) != s.levels.end()) return &s;
  return stages.empty() ? nullptr : &stages.front();
}

const GarageDef* GameContent::Garage(UpgradeKind kind) const {
  for (const auto& g : garage)
    if (g.kind == kind) return &g;
  return nullptr;
}

GameContent ParseContent(const std::string& jsonText, const std::string& file) {
  GameContent c;
  // The last argument turns exceptions off: a syntax error gives a discarded value, which the next
  // test catches.
  json j = json::parse(jsonText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError("game content: not a JSON object; using the built-in content");
    return BuiltInContent();
  }
  CheckGameContent(j, file);
  Read(j, "version", c.version, "game content");
  if (c.version > kContentVersion)
    engine::Debug::LogWarning("game content: version " + std::to_string(c.version) +
                              " is newer than this game; reading what it knows");
  Read(j, "jsonFileURL", c.jsonFileURL, "game content");
  // Entries that are not objects are skipped without being counted: in [{..}, 5, {..}] the second
  // object gets position 2.
  auto each = [&](const char* key, auto&& fn) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    int position = 0;
    for (const auto& item : *it)
      if (item.is_object()) fn(item, ++position);
  };
  each("vehicles", [&](const json& v, int n) { c.vehicles.push_back(ParseVehicle(v, n)); });
  each("stages", [&](const json& s, int n) { c.stages.push_back(ParseStage(s, n)); });
  each("garage", [&](const json& g, int n) { c.garage.push_back(ParseGarage(g, n)); });
  each("shop", [&](const json& o, int n) { c.shop.push_back(ParseOffer(o, n)); });
  Read(j, "starThresholds", c.starThresholds, "game content");
  if (auto it = j.find("promo"); it != j.end() && it->is_object()) {
    Read(*it, "storeAddress", c.promo.storeAddress, "promo");
    Read(*it, "offerMessage", c.promo.offerMessage, "promo");
    Read(*it, "rewardTimer", c.promo.rewardTimer, "promo");
    Read(*it, "rateThreshold", c.promo.rateThreshold, "promo");
  }
  // The game cannot run without any one of these, so the whole file is dropped, including a garage
  // or shop that parsed well.
  if (c.vehicles.empty() || c.stages.empty() || c.starThresholds.empty()) {
    engine::Debug::LogError("game content: no vehicles, stages or levels; using the built-in content");
    return BuiltInContent();
  }
  return c;
}

std::filesystem::path AssetDir() {
  // Read on each call, outside the cached search, so a later change moves the level files but not
  // the content that Content() already holds.
  if (const char* env = std::getenv("CRATE_ASSET_DIR"); env && *env) return env;
  // Where the program lies does not change while it runs, and the content was
  // read from the folder found first: every level build asks again.
  static const std::filesystem::path found = [] {
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, the path compiled into the program is
    // used.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      // For a program in /opt/game/bin the order is /opt/game/bin/assets, /opt/game/assets,
      // /opt/game/share/crate-hauler/assets. A folder counts only if it holds game.json.
      for (const auto& candidate : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                                    exe.parent_path().parent_path() / "share" / "crate-hauler" / "assets"}) {
        if (std::filesystem::exists(candidate / "game.json", ec)) return candidate;
      }
    }
    return std::filesystem::path(CRATE_ASSET_DIR);
  }();
  return found;
}

const GameContent& Content() {
  // The static is initialised by the first call, so ParseContent and what it calls must not use
  // Content(): entering the initialiser again is undefined behaviour.
  static const GameContent content = [] {
    bool ok = false;
    std::string error;
    const auto path = AssetDir() / "game.json";
    const std::string text = ReadFile(path, ok, error);
    if (!ok) {
      engine::Debug::LogError("game content: cannot read " + path.string() + " (" + error +
                              "); using the built-in content");
      return BuiltInContent();
    }
    return ParseContent(text, path.string());
  }();
  return content;
}

LevelDef ParseLevel(const std::string& jsonText, int level, const std::string& file) {
  LevelDef d;
  d.level = level;
  const std::string where = "level " + std::to_string(level);
  json j = json::parse(jsonText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError(where + ": not a JSON object; using a flat road");
    // With both wave heights at 0 and `rough` at its default of 0, Terrain produces a level road
    // up to the default finish at 300.
    d.terrain.amplitude = 0;
    d.terrain.bumps = 0;
    return d;
  }
  // Needs the number of stages, so parsing a level loads game.json first if nothing has yet.
  CheckLevelContent(j, file.empty() ? where : file, static_cast<int>(Content().stages.size()));
  Read(j, "version", d.version, where);
  Read(j, "stage", d.stage, where);
  Read(j, "finishX", d.finishX, where);
  if (auto t = j.find("terrain"); t != j.end() && t->is_object()) {
    Read(*t, "seed", d.terrain.seed, where);
    Read(*t, "baseHeight", d.terrain.baseHeight, where);
    Read(*t, "amplitude", d.terrain.amplitude, where);
    Read(*t, "wavelength", d.terrain.wavelength, where);
    Read(*t, "bumps", d.terrain.bumps, where);
    Read(*t, "startFlat", d.terrain.startFlat, where);
    Read(*t, "endFlat", d.terrain.endFlat, where);
    Read(*t, "step", d.terrain.step, where);
    Read(*t, "maxSlope", d.terrain.maxSlope, where);
    Read(*t, "maxKink", d.terrain.maxKink, where);
    Read(*t, "rough", d.terrain.rough, where);
    Read(*t, "roughLength", d.terrain.roughLength, where);
    Read(*t, "roughShare", d.terrain.roughShare, where);
  }
  if (auto p = j.find("pickups"); p != j.end() && p->is_array()) {
    for (const auto& item : *p) {
      // A broken entry costs only itself; the other pickups keep their order from the file.
      if (!item.is_object()) continue;
      PickupDef pick;
      Read(item, "tag", pick.tag, where);
      Read(item, "x", pick.x, where);
      Read(item, "height", pick.height, where);
      d.pickups.push_back(pick);
    }
  }
  return d;
}

std::filesystem::path LevelFile(int level) {
  char name[32];
  // Level 7 gives "07.json" and level 123 gives "123.json": two digits are a minimum, not a limit.
  std::snprintf(name, sizeof name, "%02d.json", level);
  return AssetDir() / "levels" / name;
}

LevelDef LoadLevel(int level) {
  const auto path = LevelFile(level);
  bool ok = false;
  std::string error;
  const std::string text = ReadFile(path, ok, error);
  if (!ok)
    engine::Debug::LogError("level " + std::to_string(level) + ": cannot read " + path.string() + " (" + error + ")");
  // An unreadable file goes in as empty text, which is not JSON, so ParseLevel's flat road is the
  // one fallback for both failures. Two errors are logged in that case.
  return ParseLevel(ok ? text : std::string(), level, path.string());
}

// ------------------------------------------------------------------ terrain

namespace {

// Metres from the start of one rough stretch to the start of the next.
constexpr double kRoughPatchPeriod = 90.0;

// A small deterministic generator: the same seed gives the same hills on every machine.
struct SplitMix {
  uint64_t state;
  double Next() {
    // Unsigned arithmetic wraps around by definition, which the generator relies on.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the upper 53 bits, as many as a double holds exactly, so the result is at least 0 and
    // always below 1.
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
  }
};

}  // namespace

// Works in a fixed order: sample hills and bumps separately, lower the bumps if they are too
// steep, scale the hills to the slope limit and then to the turn limit, and add the two. `step`,
// `wavelength` and `roughLength` are divided by and must be above 0; a step of 0 would also keep
// the sampling loop from ending.
Terrain::Terrain(const LevelDef& def) {
  const TerrainDef& t = def.terrain;
  // The order of the Next() calls below is part of the level format: braces evaluate left to
  // right, so a draw added or moved changes every later value and with it the road of existing
  // seeds.
  SplitMix rng{t.seed * 2654435761ull + 17};
  // Three layers of waves with seeded phases: big hills, mid rolls, small bumps.
  constexpr double kTau = 6.283185307179586;
  struct Wave {
    double amp, freq, phase;
  };
  // With a wavelength of 60 the factor of 0.85 to 1.15 makes the big hills between about 52 and 71
  // metres long. The small bumps ignore it and measure 6 to 9 and 3.5 to 5 metres.
  const double hillFreq = kTau / t.wavelength;
  // Big hills, rolls on their flanks, and short bumps of a few metres.
  Wave waves[] = {
      {t.amplitude, hillFreq * (0.85 + 0.3 * rng.Next()), kTau * rng.Next()},
      {t.amplitude * 0.3, hillFreq * (1.6 + 0.4 * rng.Next()), kTau * rng.Next()},
      {t.bumps, kTau / (6.0 + 3.0 * rng.Next()), kTau * rng.Next()},
      {t.bumps * 0.5, kTau / (3.5 + 1.5 * rng.Next()), kTau * rng.Next()},
  };
  // The road begins 30 metres behind x = 0, so there is ground behind the start as well.
  const double start = -30.0;
  const double end = def.finishX + t.endFlat;
  const double hillsFrom = t.startFlat;
  // The waves end 10 metres before the finish; for a finish at 300 the ground is flat from 290 on.
  const double hillsTo = def.finishX - 10.0;
  auto raw = [&](double x) {
    double h = 0;
    for (const Wave& w : waves) h += w.amp * std::sin(w.freq * (x - hillsFrom) + w.phase);
    return h;
  };
  // Blend in and out of the waves so the run-up and the finish are flat and level.
  const double base0 = raw(hillsFrom);
  auto blend = [&](double x) {
    if (x <= hillsFrom || x >= hillsTo) return 0.0;
    const double ramp = 15.0;
    // Over 15 metres the factor eases from 0 to 1 with no slope at either end, so the joins have
    // no edge. 3 metres in, k = 0.2 gives 0.104; at 7.5 metres it is 0.5. Where the hilly part is
    // shorter than 30 metres the ramps overlap and the smaller one counts.
    const double in = std::min(1.0, (x - hillsFrom) / ramp);
    const double out = std::min(1.0, (hillsTo - x) / ramp);
    const double k = std::min(in, out);
    return k * k * (3 - 2 * k);
  };
  auto height = [&](double x) { return (raw(x) - base0) * blend(x); };
  // Rough ground, drawn after the hills' phases so that a level without it
  // keeps the very ground it always had. Two waves a little apart in length,
  // so the bumps do not repeat exactly.
  const double roughFreq = kTau / t.roughLength;
  const Wave roughWaves[] = {
      {t.rough * 0.7, roughFreq * (0.9 + 0.2 * rng.Next()), kTau * rng.Next()},
      {t.rough * 0.3, roughFreq * (1.45 + 0.2 * rng.Next()), kTau * rng.Next()},
  };
  // The rough stretches: where a slow wave stands above the level that leaves
  // `roughShare` of its period above it, with a short ramp at either end.
  const double patchPhase = kTau * rng.Next();
  // A sine lies above cos(pi * share) for just that share of its period: 0.5 gives level 0, and
  // 0.25 gives 0.707, exceeded a quarter of the time.
  const double patchLevel = std::cos(t.roughShare * kTau / 2);
  auto patch = [&](double x) {
    // Needs its own case: at a share of 1 the level is -1, and the ramp would still fade the bumps
    // out around each trough of the wave.
    if (t.roughShare >= 1) return 1.0;
    // Bumps reach full height only where the wave stands 0.3 above the level. With a share of 0.25
    // its peak is 0.293 above, so k ends just short of 1.
    const double k =
        std::clamp((std::sin(kTau * (x - hillsFrom) / kRoughPatchPeriod + patchPhase) - patchLevel) / 0.3, 0.0, 1.0);
    return k * k * (3 - 2 * k);
  };
  auto roughAt = [&](double x) {
    if (t.rough <= 0) return 0.0;
    double h = 0;
    for (const Wave& w : roughWaves) h += w.amp * std::sin(w.freq * (x - hillsFrom) + w.phase);
    return h * patch(x) * blend(x);  // the run-up and the finish stay flat
  };
  std::vector<double> heights, rough;
  // The small allowance keeps the last point when adding up steps lands a hair past the end. The
  // defaults run from -30 to 330 and give 361 points.
  for (double x = start; x <= end + 1e-6; x += t.step) {
    heights.push_back(height(x));
    rough.push_back(roughAt(x));
  }
  // Degrees become rise per metre, the unit of the slopes below: 30 degrees is about 0.577.
  const double allowed = std::tan(t.maxSlope * kTau / 360.0);
  // The bumps keep their height; should they alone be steeper than the level
  // allows, they are lowered until they take half of it.
  double roughSteepest = 0;
  for (size_t i = 1; i < rough.size(); ++i)
    roughSteepest = std::max(roughSteepest, std::fabs(rough[i] - rough[i - 1]) / t.step);
  // Also a condition for the next loop: with bumps at half the limit or less, at least half is
  // left for the hills, and the scale stays above 0 for a positive limit.
  if (roughSteepest > allowed * 0.5)
    for (double& r : rough) r *= allowed * 0.5 / roughSteepest;
  // Scale the hills so that no stretch of road, bumps included, is steeper
  // than the level allows: on each stretch the hills get what the bumps leave.
  double scale = 1.0;
  // One pass is enough. The scale only shrinks, and a stretch that already fits still fits with
  // lower hills, because its bump alone is within the limit.
  for (size_t i = 1; i < heights.size(); ++i) {
    const double hill = (heights[i] - heights[i - 1]) / t.step, bump = (rough[i] - rough[i - 1]) / t.step;
    // A bump that rises with the hill takes from its share, one against it adds. With 0.577
    // allowed, a hill of 0.8 and a bump of 0.1 leave 0.477 / 0.8 = 0.596; a bump of -0.1 leaves
    // 0.846.
    if (std::fabs(hill * scale + bump) > allowed && hill != 0)
      scale = std::max(0.0, (allowed - (hill > 0 ? bump : -bump)) / std::fabs(hill));
  }
  // Then the crests and dips: the sharpest turn of the slope over one step.
  // (For the gentle slopes left after the scaling, slope angle and gradient
  // turn together closely enough.)
  double sharpest = 0;
  // Only the hills are measured, unscaled and without the bumps. Slopes of 0.1 and then 0.3 are a
  // turn of 0.2 per metre at a step of 1, and 0.1 at a step of 2.
  for (size_t i = 2; i < heights.size(); ++i) {
    const double a = (heights[i - 1] - heights[i - 2]) / t.step, b = (heights[i] - heights[i - 1]) / t.step;
    sharpest = std::max(sharpest, std::fabs(b - a) / t.step);
  }
  const double allowedTurn = std::tan(t.maxKink * kTau / 360.0);
  // Scaling heights scales each turn alike, so one division is exact. At 12 degrees the limit is
  // 0.213: a turn of 0.4 at scale 0.596 makes 0.238, so the scale drops to 0.531. It can only fall
  // here, which keeps the slope limit met.
  if (sharpest * scale > allowedTurn && sharpest > 0) scale = allowedTurn / sharpest;
  // The bumps go in unscaled. Each x comes from its index, so it carries no rounding built up in
  // the sampling loop.
  for (size_t i = 0; i < heights.size(); ++i)
    points_.push_back({static_cast<float>(start + t.step * static_cast<double>(i)),
                       static_cast<float>(t.baseHeight + heights[i] * scale + rough[i])});
  // A road too short for the sampling loop still gets a point here: minX, maxX and HeightAt read
  // the first and last point without asking whether there is one.
  if (points_.size() < 2) points_.push_back({static_cast<float>(end), t.baseHeight});
}

// Beyond either end the road continues level at the height of its outermost point.
float Terrain::HeightAt(float x) const {
  if (x <= points_.front().x) return points_.front().y;
  if (x >= points_.back().x) return points_.back().y;
  // Finds the first point at or past x. The ends are handled above, so it has a predecessor, and
  // a.x < x <= b.x keeps the divisor above 0. Between (4, 1) and (5, 2), x = 4.25 gives f = 0.25
  // and a height of 1.25.
  auto it =
      std::lower_bound(points_.begin(), points_.end(), x, [](const engine::Vector2& p, float v) { return p.x < v; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  const float f = (x - a.x) / (b.x - a.x);
  return a.y + (b.y - a.y) * f;
}
