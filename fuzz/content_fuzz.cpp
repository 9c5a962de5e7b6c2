// Any bytes as a content file: the game file when the first byte is even, a
// level file when it is odd. Whatever the loader gives back must be within
// the limits the game relies on, and the level's road must be buildable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "game/content/content.h"
#include "game/content/content_check.h"
#include "platform/core/log.h"

namespace {

// The abort is what makes the fuzzer keep the input; the printed line tells which limit broke.
void Fails(int line) {
  std::fprintf(stderr, "content_fuzz.cpp:%d: the loader gave back content past its limits\n", line);
  std::abort();
}
// A macro, so that __LINE__ is the line of the check itself; inside a function it would be the
// same for each check.
#define Require(ok) ((ok) ? (void)0 : Fails(__LINE__))

// Both ends are allowed; NaN and the infinities fail.
bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// The parse result is checked unconditionally, so even an empty text must yield at least one
// vehicle, stage and level.
void CheckGame(const GameContent& c) {
  Require(!c.vehicles.empty() && c.vehicles.size() <= content_limits::kMaxVehicles);
  Require(!c.stages.empty() && c.stages.size() <= content_limits::kMaxStages);
  Require(c.levelCount() >= 1 && c.levelCount() <= content_limits::kMaxLevels);
  Require(c.garage.size() <= content_limits::kMaxGarageButtons && c.shop.size() <= content_limits::kMaxShopOffers);
  std::set<int> indices;
  for (const VehicleDef& v : c.vehicles) {
    // Numbers stay within the file's own list (an entry left out keeps the
    // others' numbers), so the lists sized by them stay small.
    Require(v.index >= 1 && v.index <= content_limits::kMaxVehicles && indices.insert(v.index).second);
    Require(v.priceCoins >= 0 && v.priceBerlian >= 0 && v.totalBox >= 0 && v.totalBox <= 12);
    Require(Within(v.speedCar, 0, 3600) && Within(v.fuel, 1, 10000));
    for (const WheelDef* w : {&v.front, &v.back})
      Require(Within(w->x, -5, 5) && Within(w->y, -3, 3) && Within(w->radius, 0.1f, 2) &&
              Within(w->density, 0.05f, 50));
    Require(Within(v.chassisLength, 1, 8) && Within(v.bodyDensity, 0.05f, 50) && Within(v.boxDensity, 0.05f, 50));
    // The cabin's upper limit follows the chassis, whose own range is checked just before: a
    // chassis of 2 allows a cabin of at most 1.2.
    Require(Within(v.cabinLength, 0.2f, v.chassisLength * 0.6f) && Within(v.boxSize, 0.1f, 1.5f));
    Require(Within(v.suspension.frequency, 0.5f, 30) && Within(v.suspension.damping, 0, 2));
    const HandlingDef& h = v.handling;
    Require(Within(h.ballastDensity, 0, 50) && Within(h.ballastHeight, 0.02f, 1) && Within(h.ballastShift, -2, 2) &&
            Within(h.ballastLength, 0, 8) && Within(h.rollingDrag, 0, 5));
  }
  // Stages are numbered separately from vehicles; without the clear, stage 1 would clash with
  // vehicle 1.
  indices.clear();
  for (const StageDef& s : c.stages) {
    Require(s.index >= 1 && s.index <= content_limits::kMaxStages && indices.insert(s.index).second);
    // Level numbers count from 1 and must name a level that exists.
    for (int level : s.levels) Require(level >= 1 && level <= c.levelCount());
  }
  // At three a level, 10 levels allow a threshold of at most 30.
  for (int t : c.starThresholds) Require(t >= 0 && t <= 3 * c.levelCount());
  for (const GarageDef& g : c.garage) Require(g.maxUpgrade >= 0 && g.maxUpgrade <= 20 && g.priceCoins >= 0);
  for (const ShopOfferDef& o : c.shop) Require(o.priceBerlian >= 0 && o.priceCoins >= 0 && o.valueCoins >= 0);
}

void CheckLevel(const LevelDef& d) {
  // finishX comes first because it serves as a bound for startFlat and the pickups below.
  Require(Within(d.finishX, 20, 5000) && Within(d.terrain.step, 0.25f, 5));
  const TerrainDef& t = d.terrain;
  Require(Within(t.startFlat, 5, d.finishX) && Within(t.endFlat, 5, 500) && Within(t.wavelength, 5, 1000));
  Require(Within(t.amplitude, 0, 50) && Within(t.bumps, 0, 5) && Within(t.maxSlope, 0, 45) &&
          Within(t.maxKink, 0.5f, 90));
  Require(Within(t.rough, 0, 1) && Within(t.roughLength, 1, 20) && Within(t.roughShare, 0, 1));
  Require(d.pickups.size() <= content_limits::kMaxPickups);
  // Pickups may lie beyond the finish, on the end flat: a finish at 100 with an endFlat of 50
  // allows x up to 150.
  for (const PickupDef& p : d.pickups)
    Require(Within(p.x, 0, d.finishX + d.terrain.endFlat) && Within(p.height, -2, 50));
  // Built only once the ranges hold. The longest finish plus end flat, 5500, at the finest step,
  // 0.25, makes 22000 steps, which fits under the 30000 points allowed.
  const Terrain road(d);
  Require(road.points().size() >= 2 && road.points().size() <= 30000);
  for (const auto& p : road.points()) Require(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initialiser runs once per process, so logging is silenced on the first input only.
  static const bool quiet = (engine::Debug::SetQuiet(true), true);
  (void)quiet;
  if (size == 0) return 0;
  // The first byte only picks the loader and is left out of the text, so a seed made from a real
  // file needs one byte put before it.
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0)
    CheckGame(ParseContent(text, "game.json"));
  else
    CheckLevel(ParseLevel(text, 1, "01.json"));
  return 0;
}
