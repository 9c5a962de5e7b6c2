#pragma once
// Every key the game keeps in the preference store, letter for letter. The
// families are a prefix followed directly by the decimal digits of a number
// ("Level" + 3 is Level3). Saved games depend on these exact texts.
#include <string>
#include <string_view>

#include "platform/prefs/stored.h"

namespace GameKeys {

// Wallet.
inline constexpr std::string_view kCoins = "COINS";
inline constexpr std::string_view kBerlian = "BERLIAN";

// Selection (default 1 for both).
inline constexpr std::string_view kSelectCars = "SELECT Cars";
inline constexpr std::string_view kSelectStage = "SELECT Stage";

// Families by vehicle, stage or level number.
inline constexpr std::string_view kCarsPrefix = "Cars";               // 1 = vehicle bought
inline constexpr std::string_view kStagePrefix = "Stage";             // 1 = stage bought
inline constexpr std::string_view kEngineCarsPrefix = "Engine Cars";  // engine bonus
inline constexpr std::string_view kFuelCarsPrefix = "Fuel Cars";      // fuel bonus
inline constexpr std::string_view kLevelPrefix = "Level";             // best stars 0..3
inline constexpr std::string_view kStarVeluePrefix = "Star Velue";    // threshold of level i+1

// Star bookkeeping.
inline constexpr std::string_view kStar = "Star";
inline constexpr std::string_view kTotalLevel = "Total Level";
inline constexpr std::string_view kStarGame = "Star Game";

// Audio settings.
inline constexpr std::string_view kMusicSettings = "Music Settings";
inline constexpr std::string_view kSfxSettings = "Sfx Settings";
inline constexpr std::string_view kVolumeMusic = "Volume Music";
inline constexpr std::string_view kVolumeSfx = "Volume Sfx";

// Rating prompt answered.
inline constexpr std::string_view kStarPreviewDone = "StarPreviewDone";

inline std::string Cars(int vehicle) { return engine::KeyOf(kCarsPrefix, vehicle); }
inline std::string Stage(int stage) { return engine::KeyOf(kStagePrefix, stage); }
inline std::string EngineCars(int vehicle) { return engine::KeyOf(kEngineCarsPrefix, vehicle); }
inline std::string FuelCars(int vehicle) { return engine::KeyOf(kFuelCarsPrefix, vehicle); }
inline std::string Level(int level) { return engine::KeyOf(kLevelPrefix, level); }
inline std::string StarVelue(int i) { return engine::KeyOf(kStarVeluePrefix, i); }
// A garage button's upgrade count: its garage name followed by the vehicle number.
inline std::string GarageLevel(std::string_view garageName, int vehicle) { return engine::KeyOf(garageName, vehicle); }

}  // namespace GameKeys
