#pragma once
// A player built into the game. It drives through the real interface: it
// presses and releases the pedal buttons (and the menu's and the results
// panel's buttons) with pointer events at their place on the screen, as a
// person would, and it tries to keep the boxes on the bed.
//
// When a level ends it writes one JSON line through `report`:
//   {"level":N,"finished":bool,"boxes":int,"totalBox":int,"coins":int,
//    "gems":int,"fuelLeft":float,"seconds":float,"stars":int}
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/all.h"

class Cars;
namespace engine {
class CircleCollider2D;
class Rigidbody2D;
}  // namespace engine

class Autopilot : public engine::Component {
 public:
  static inline engine::RunValue<bool> enabled{false};
  // A run started in a level (not from the menu) ends after that level's report.
  static inline engine::RunValue<bool> quitAfterLevel{false};
  // A run from the menu ends when the menu is reached again after a level.
  static inline engine::RunValue<bool> quitAtMenu{true};
  static inline std::function<void(const std::string&)> report;
  static inline engine::RunValue<int> levelsPlayed{0};
  // The plainest player: gas held all the way from start to finish, never the
  // brake. What it earns is the floor of a level's difficulty.
  static inline engine::RunValue<bool> fullGas{false};

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  enum class Phase { Menu, Waiting, Driving, Results, Done };

  void UpdateMenu();
  void UpdateDriving();
  void UpdateResults();
  void Drive(const Cars& car);
  void Report();

  // Pointer presses on buttons found by object name.
  bool Tap(const char* buttonName);
  void Hold(int pointerId, const char* buttonName, bool& held, bool want);
  void ReleaseAll();
  // In a window: true while a full-screen ad covers the game, which the
  // autopilot closes once it has been watched.
  bool WatchAd();

  Phase phase = Phase::Waiting;
  bool gasHeld = false;
  bool brakeHeld = false;
  bool reported = false;
  bool ended = false;
  double startTime = 0;
  double endTime = 0;
  double stuckSince = -1;
  double reverseUntil = -1;
  double adSince = -1;  // when the ad covering the game came up (unscaled time)
  struct Road {
    bool seen = false;
    float here = 0, slopeHere = 0, slopeNear = 0, slopeFar = 0;
    // The sharpest bend of the road in the next few metres, 1/m: a crest or a
    // bump this sharp throws what rides over it faster than sqrt(g / bend).
    float bend = 0;
  } road;
  int roadAge = 99;
  // Looked up once per level: the vehicle driven, and the ground's outline.
  engine::Ref<const Cars> driven;
  engine::Ref<const engine::Rigidbody2D> drivenBody;
  std::vector<engine::Vector2> ground;
  bool groundRead = false;

 public:
  struct Wheel {
    engine::Ref<engine::GameObject> object;
    engine::Ref<const engine::CircleCollider2D> circle;
  };
  using Wheels = std::array<Wheel, 2>;  // front, back

 private:
  Wheels wheels;
  bool trace = false;  // CRATE_AUTOPILOT_TRACE set: a line of state every half second on stderr
  double lastTrace = -1;
};
