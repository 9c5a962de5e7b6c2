/*
 * Reads saved numbers and bounds them to what the content allows, without writing anything back.
 * Most readers go through Bounded, which clamps; the selections and StarGame instead fall back to
 * a fixed choice, since the nearest number would be an arbitrary one. Limits come from Content()
 * on each call, so they follow the level and garage definitions.
 */
#include "game/state/saved_values.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "game/content/content.h"
#include "game/state/game_keys.h"
#include "platform/core/log.h"
#include "platform/core/run_value.h"
#include "platform/prefs/prefs.h"

namespace Saved {
namespace {

using engine::Prefs;

// Several readers run every frame; a damaged value is worth one line per run
// of the game, not sixty a second.
engine::RunValue<std::set<std::string>> said;

// The set holds key and value together, so a key that later holds another bad value is reported
// again.
void WarnOnce(const std::string& key, int stored, const std::string& used) {
  if (!said->insert(key + "=" + std::to_string(stored)).second) return;
  engine::Debug::LogWarning("\"" + key + "\" holds " + std::to_string(stored) + "; using " + used);
}

// A level's stars stored as 7 read as 3, with a warning. An upper bound below lo is raised to lo,
// because std::clamp needs its bounds in order.
int Bounded(const std::string& key, int def, int lo, int hi) {
  const int stored = Prefs::GetInt(key, def);
  const int used = std::clamp(stored, lo, std::max(lo, hi));
  if (used != stored) WarnOnce(key, stored, std::to_string(used));
  return used;
}

int Levels() { return Content().levelCount(); }

// A garage with 5 steps allows a bonus of 50; without a garage of that kind the limit is 0, so a
// stored bonus reads as 0.
int MaxBonus(UpgradeKind kind) {
  const GarageDef* g = Content().Garage(kind);
  return g ? kBonusPerStep * std::max(0, g->maxUpgrade) : 0;
}

// The selection rule shared by vehicles and stages.
template <class Def>
int Selected(std::string_view key, std::string_view ownedPrefix, const std::vector<Def>& defs, const char* noun) {
  const int stored = Prefs::GetInt(key, 1);
  // Only an exact 1 counts as bought; a free entry needs no stored key.
  auto owned = [&](const Def& d) { return d.free || Prefs::GetInt(engine::KeyOf(ownedPrefix, d.index), 0) == 1; };
  for (const Def& d : defs)
    if (d.index == stored && owned(d)) return stored;
  int fallback = 1;
  for (const Def& d : defs)
    if (d.free) {
      fallback = d.index;
      break;
    }
  WarnOnce(std::string(key), stored,
           std::string(noun) + " " + std::to_string(fallback) + ", as it names no " + noun + " owned");
  return fallback;
}

}  // namespace

int Coins() { return Bounded(std::string(GameKeys::kCoins), 0, 0, INT_MAX); }
int Berlian() { return Bounded(std::string(GameKeys::kBerlian), 0, 0, INT_MAX); }

int LevelStars(int level) {
  if (level < 1 || level > Levels()) return 0;
  return Bounded(GameKeys::Level(level), 0, 0, 3);
}

int StarTotal() { return Bounded(std::string(GameKeys::kStar), 0, 0, 3 * Levels()); }

int TotalLevel() { return Bounded(std::string(GameKeys::kTotalLevel), 0, 0, Levels()); }

int StarThreshold(int i) { return Bounded(GameKeys::StarVelue(i), 0, 0, 3 * Levels()); }

int StarGame() {
  const int stored = Prefs::GetInt(GameKeys::kStarGame, 0);
  // With 10 levels, 0 to 9 pass; 10 reads as 0, not 9.
  if (stored >= 0 && stored < Levels()) return stored;
  WarnOnce(std::string(GameKeys::kStarGame), stored, "0, as it names no level to move on from");
  return 0;
}

int SelectedVehicle() { return Selected(GameKeys::kSelectCars, GameKeys::kCarsPrefix, Content().vehicles, "vehicle"); }

int SelectedStage() { return Selected(GameKeys::kSelectStage, GameKeys::kStagePrefix, Content().stages, "stage"); }

int EngineBonus(int vehicle) { return Bounded(GameKeys::EngineCars(vehicle), 0, 0, MaxBonus(UpgradeKind::Engine)); }

int FuelBonus(int vehicle) { return Bounded(GameKeys::FuelCars(vehicle), 0, 0, MaxBonus(UpgradeKind::Fuel)); }

int UpgradeCount(std::string_view garageName, int vehicle, int maxUpgrade) {
  return Bounded(GameKeys::GarageLevel(garageName, vehicle), 0, 0, maxUpgrade);
}

}  // namespace Saved
