#pragma once
// The game's content as data: vehicles, stages, star thresholds, garage and shop
// (assets/game.json) and the levels (assets/levels/NN.json). Scene builders read
// these records; every field has a default so an older or partial file loads.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"

struct WheelDef {
  float x = 1.2f;  // anchor on the body, metres from its centre
  float y = -0.45f;
  float radius = 0.45f;
  float density = 1.0f;
  float friction = 0.9f;
};

struct SuspensionDef {
  float frequency = 4.0f;  // Hz
  float damping = 0.7f;    // ratio
};

// What keeps a vehicle on its wheels and its crates on the bed. Old files
// without a "handling" block build the vehicle exactly as before.
struct HandlingDef {
  // A dense slab along the floor of the chassis: it lowers the centre of mass
  // (and moves it forward by `ballastShift`), so hard acceleration does not
  // lift the nose.
  float ballastDensity = 0;
  float ballastHeight = 0.15f;  // metres, from the chassis floor up
  float ballastShift = 0;       // metres forward of the chassis centre
  float ballastLength = 0;      // metres; 0 spans the wheel base
  // Angular damping of the wheels: the rolling resistance that slows a vehicle
  // whose pedals are released.
  float rollingDrag = 0.05f;
};

struct VehicleDef {
  int index = 1;
  std::string name = "Truck";
  std::string style = "truck";  // look: truck, van, jeep, hauler
  bool free = false;
  bool useBerlian = false;
  int priceCoins = 0;
  int priceBerlian = 0;
  // Drive.
  float speedCar = 900;  // wheel motor speed, degrees per second
  float fuel = 40;       // tank, fuel units (0.05 per physics step)
  int totalBox = 3;
  // Card statistics (display only).
  int cardBox = 3, cardEngine = 2, cardFuel = 2, cardTire = 2;
  // Body: a chassis slab with a cabin at the front and a bed behind it.
  float chassisLength = 3.4f;
  float chassisHeight = 0.45f;
  float bodyDensity = 1.2f;
  float cabinLength = 1.1f;
  float cabinHeight = 0.9f;
  float bedWall = 0.35f;  // height of the tailgate
  float boxSize = 0.5f;
  float boxDensity = 0.35f;
  float boxFriction = 0.8f;
  WheelDef front{1.2f, -0.45f};
  WheelDef back{-1.2f, -0.45f};
  SuspensionDef suspension;
  engine::Color bodyColor = engine::Color::Rgb(214, 72, 52);
  engine::Color cabinColor = engine::Color::Rgb(240, 236, 220);
  HandlingDef handling;
};

struct StageTheme {
  engine::Color skyTop = engine::Color::Rgb(110, 170, 235);
  engine::Color skyBottom = engine::Color::Rgb(200, 230, 250);
  engine::Color ground = engine::Color::Rgb(120, 84, 52);
  engine::Color surface = engine::Color::Rgb(92, 170, 70);
  engine::Color hills = engine::Color::Rgb(150, 190, 140);
};

struct StageDef {
  int index = 1;
  std::string name = "Meadow";
  bool free = false;
  bool useBerlian = false;
  int priceCoins = 0;
  int priceBerlian = 0;
  StageTheme theme;
  std::vector<int> levels;  // level numbers on this stage's page
};

enum class UpgradeKind { Engine, Suspension, Fuel, Tire };

struct GarageDef {
  std::string garageName = "Engine";  // also the prefix of its stored level key
  UpgradeKind kind = UpgradeKind::Engine;
  int maxUpgrade = 5;
  bool useBerlian = false;
  int priceCoins = 300;
  int priceBerlian = 0;
  // What one bought step does to the drive (suspension: Hz of stiffness; tire: friction).
  float perLevel = 0;
};

struct ShopOfferDef {
  bool useBerlian = true;  // pay gems, receive coins; otherwise pay coins, receive gems
  int priceBerlian = 10;
  int priceCoins = 0;
  int valueBerlian = 0;
  int valueCoins = 1000;
};

// The menu's offers and store links.
struct PromoDef {
  // Scheme and host of the store whose app-details page the rate links open.
  std::string storeAddress = "https://play.google.com";
  std::string offerMessage = "Watch a short video and get 15 gems!";
  std::string rewardTimer = "RewardGems";  // the countdown after a reward
  int rateThreshold = 4;                   // lowest rating sent to the store
};

struct GameContent {
  int version = 1;
  // Where the monetisation configuration is downloaded from at every start;
  // empty asks for nothing (the stored configuration stays in force).
  std::string jsonFileURL;
  std::vector<VehicleDef> vehicles;
  std::vector<StageDef> stages;
  std::vector<int> starThresholds;  // entry i: stars needed to open level i + 1
  std::vector<GarageDef> garage;
  std::vector<ShopOfferDef> shop;
  PromoDef promo;

  const VehicleDef* Vehicle(int index) const;
  const StageDef* Stage(int index) const;
  const StageDef* StageOfLevel(int level) const;
  const GarageDef* Garage(UpgradeKind kind) const;
  int levelCount() const { return static_cast<int>(starThresholds.size()); }
};

struct PickupDef {
  std::string tag;   // "Koin1" .. "Koin100", "Berlian", "Fuel"
  float x = 0;       // metres from the start
  float height = 1;  // above the ground at x
};

struct TerrainDef {
  unsigned seed = 1;
  float baseHeight = 0;
  float amplitude = 2.0f;    // metres, the big hills
  float wavelength = 60.0f;  // metres between big hills
  float bumps = 0.3f;        // metres, small bumps on top
  float startFlat = 25.0f;   // flat run-up before the hills
  float endFlat = 30.0f;     // flat run-out after the finish
  float step = 1.0f;         // metres between terrain points
  // The steepest the road may get, in degrees: the hills are scaled down to it.
  // This is what keeps every level climbable.
  float maxSlope = 30.0f;
  // How sharply the slope of the hills may turn over one metre, in degrees:
  // crests that would throw a vehicle over are rounded off.
  float maxKink = 12.0f;
  // Rough ground: short, low bumps laid over the hills after they have been
  // fitted to the two limits above, so they keep their height however the
  // hills are scaled. Taken slowly they only rattle the crates; taken fast
  // they throw them off the bed. `rough` is their height in metres (0: smooth
  // ground, as every level had before), `roughLength` the metres from one
  // bump to the next, `roughShare` the part of the road that is rough, in
  // stretches of a few dozen metres with smooth ground between them (1: all
  // of it). The road as a whole still keeps within `maxSlope`.
  float rough = 0;
  float roughLength = 4.0f;
  float roughShare = 1.0f;
};

struct LevelDef {
  int version = 1;
  int level = 1;
  int stage = 1;
  float finishX = 300;
  TerrainDef terrain;
  std::vector<PickupDef> pickups;
};

// Where the asset files are: $CRATE_ASSET_DIR, else next to the executable's
// folder (../assets), else the source tree the game was built from.
std::filesystem::path AssetDir();

// The content of assets/game.json, read once and kept. A missing or broken
// file logs an error and gives a small built-in content so the game still runs.
// Members outside their limits (content_check.h) are reported and replaced by
// their defaults.
const GameContent& Content();
// `file` names the source in error lines.
GameContent ParseContent(const std::string& jsonText, const std::string& file = "game.json");

// Level n (1-based); a missing or broken file logs an error and gives a flat
// default level of that number.
LevelDef LoadLevel(int level);
LevelDef ParseLevel(const std::string& jsonText, int level, const std::string& file = "");

// Ground height along a level: deterministic from its seed.
class Terrain {
 public:
  explicit Terrain(const LevelDef& def);
  float HeightAt(float x) const;
  const std::vector<engine::Vector2>& points() const { return points_; }
  float minX() const { return points_.front().x; }
  float maxX() const { return points_.back().x; }

 private:
  std::vector<engine::Vector2> points_;
};
