#pragma once
// Saved values as the game acts on them. The store keeps whatever was written
// there (by this build, another one, or a hand edit); every reader that shows,
// spends or plays a value reads it through here, which bounds it to what the
// game's content can honour. The stored value itself is left as it is: only
// the player's next action writes it again.
#include <string_view>

namespace Saved {

// What one garage step adds to a vehicle's engine or fuel bonus.
inline constexpr int kBonusPerStep = 10;

// Wallet balances, never below 0.
int Coins();
int Berlian();

// Best stars of a level, 0..3; 0 for a number that is not a level.
int LevelStars(int level);
// The cached star total, 0..3 x the number of levels.
int StarTotal();
// The cached number of levels, 0..the number of levels there are.
int TotalLevel();
// The cached threshold of level i + 1, 0..3 x the number of levels.
int StarThreshold(int i);
// The last level moved on from, 0..the next-to-last level; a value that names
// no such level reads as 0, so play starts at level 1 and Next moves on again.
int StarGame();

// The selected vehicle when it exists and is owned (bought or free); else the
// first free vehicle (vehicle 1 in the game's content), else vehicle 1.
int SelectedVehicle();
// The same for stages.
int SelectedStage();

// A vehicle's engine and fuel bonuses, 0..what the garage can sell.
int EngineBonus(int vehicle);
int FuelBonus(int vehicle);
// Steps bought on a garage button for a vehicle, 0..maxUpgrade.
int UpgradeCount(std::string_view garageName, int vehicle, int maxUpgrade);

}  // namespace Saved
