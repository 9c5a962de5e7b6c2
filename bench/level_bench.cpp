// A whole level driven by the autopilot, headless, in simulated game seconds
// per CPU second; and the same world (terrain, vehicle, boxes, pickups) built
// and stepped by bare Box2D in the same run, its pickups removed when the
// vehicle touches them as the game does, so the engine's cost is a ratio
// (LevelRatio: the game's run over the bare one; the goal is at most 1.2).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench/side_by_side.h"
#include "game/art/art_disk_cache.h"
#include "game/art/game_art.h"
#include "game/content/content.h"
#include "game/driving/cars.h"
#include "game/level/autopilot.h"
#include "game/level/finish.h"
#include "game/level/panel_finish.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/vehicle_builder.h"
#include "platform/core/all.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/standard_hooks.h"

namespace {

constexpr int kLevel = 5;
constexpr double kFrame = 1.0 / 60.0;

// The motor commands of every physics step of the engine's run, as Box2D gets
// them (the same float conversion, both wheels, the torque too: after the
// finish the wheels are held with a gentler one), replayed by the bare world
// so that both simulate the same drive.
struct MotorCommand {
  bool on;
  float speed;   // radians per second
  float torque;  // newton metres
};
using StepCommands = std::array<MotorCommand, 2>;  // front, back
std::vector<StepCommands> g_commands;
float g_gameEndX = 0;  // where the game's chassis stopped

constexpr float kDegToRad = 3.14159265358979f / 180.0f;  // as the engine converts

MotorCommand CommandOf(const engine::WheelJoint2D* j) {
  if (!j) return {false, 0, 0};
  return {j->useMotor(), j->motor().motorSpeed * kDegToRad, std::max(0.0f, j->motor().maxMotorTorque)};
}

struct MotorRecorder : engine::Component {
  engine::Ref<Cars> cars;
  void FixedUpdate() override {
    if (!cars)
      if (auto* car = engine::GameObject::FindWithTag("Car")) cars = car->GetComponent<Cars>();
    Cars* c = cars.get();
    if (!c || !c->Wheels) return;
    g_commands.push_back({CommandOf(c->Wheels.get()), CommandOf(c->backWheels.get())});
    g_gameEndX = c->transform().position().x;
  }
};

// The pedal presses of the autopilot's run, frame by frame, as the input
// layer handed them to the interface: a recorded player, replayed through the
// same input path, drives the same drive without the autopilot's thinking
// (which stands in for a player's and costs a phone nothing).
struct RecordedPress {
  int frame;
  engine::PointerEvent event;
};
std::vector<RecordedPress> g_presses;
int g_frames = 0;  // frames of the recorded run, to its end
int g_frame = 0;   // the frame being run

struct PressRecorder : engine::Component {
  void Update() override {
    for (const engine::PointerEvent& e : engine::Input::pointerEvents()) g_presses.push_back({g_frame, e});
  }
};

void BeginLevel(bool autopilot) {
  static const bool ready = [] {
    engine::InstallStandardHooks();
    RegisterGameScenes();
    return true;
  }();
  (void)ready;
  engine::ResetRun();
  engine::Prefs::UseMemory();
  Autopilot::enabled = autopilot;
  Autopilot::quitAfterLevel = true;
  Autopilot::report = [](const std::string&) {};
  BeginRun();
  engine::Engine::Start(kLevel);
  g_commands.clear();
  // Created after the vehicle, so it sees each step's command after Cars set it.
  engine::GameObject::Create("Recorder")->AddComponent<MotorRecorder>();
  g_frame = 0;
}

// Runs the level until the autopilot's report; returns the game seconds
// simulated. Its presses are kept for PlayLevelReplayed.
double PlayLevelOnce() {
  BeginLevel(true);
  g_presses.clear();
  engine::GameObject::Create("Press Recorder")->AddComponent<PressRecorder>();
  for (; !engine::Engine::quitRequested() && engine::Time::timeAsDouble() < 300; ++g_frame)
    engine::Engine::Frame(kFrame);
  g_frames = g_frame;
  return engine::Time::timeAsDouble();
}

// The same level with no autopilot: the recorded presses are queued before
// the frames that took them, for as many frames as the recorded run had.
void PlayLevelReplayed() {
  BeginLevel(false);
  size_t next = 0;
  for (; g_frame < g_frames; ++g_frame) {
    for (; next < g_presses.size() && g_presses[next].frame == g_frame; ++next) {
      const engine::PointerEvent& e = g_presses[next].event;
      const engine::Vector2 at = e.position;
      switch (e.type) {
        case engine::PointerEvent::Type::Down:
          engine::Input::QueuePointerDown(e.id, at.x, at.y);
          break;
        case engine::PointerEvent::Type::Move:
          engine::Input::QueuePointerMove(e.id, at.x, at.y);
          break;
        case engine::PointerEvent::Type::Up:
          engine::Input::QueuePointerUp(e.id, at.x, at.y);
          break;
      }
    }
    engine::Engine::Frame(kFrame);
  }
}

void BM_LevelWithAutopilot(benchmark::State& state) {
  double simulated = 0;
  for (auto _ : state) simulated += PlayLevelOnce();
  state.counters["game_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  engine::ResetRun();
}
BENCHMARK(BM_LevelWithAutopilot)->Unit(benchmark::kMillisecond);

// The same world in bare Box2D: the terrain chain, the pickups and the finish
// as static sensors, the stops at both ends, the vehicle as the level builder
// makes it. Bodies, fixtures and joints are made in the order the game makes
// them, with the same shapes to the bit (box corners as the game's colliders
// give them, the chain's straight ghost ends): Box2D is deterministic, so the
// replayed drive follows the game's, instead of drifting off it (an earlier
// copy's vehicle stalled on a hill the game's climbed, and slept through the
// rest of the run).
struct BareVehicle {
  b2Body* chassis = nullptr;
  std::vector<b2WheelJoint*> joints;  // front, back
};

// Pickups touched by a vehicle part, gathered during the step and removed
// after it (Box2D forbids changing the world inside its callbacks).
struct PickupSweeper : b2ContactListener {
  std::vector<b2Body*> touched;
  void BeginContact(b2Contact* contact) override {
    for (b2Fixture* f : {contact->GetFixtureA(), contact->GetFixtureB()}) {
      b2Fixture* other = f == contact->GetFixtureA() ? contact->GetFixtureB() : contact->GetFixtureA();
      if (f->GetUserData().pointer == 1 && other->GetBody()->GetType() == b2_dynamicBody)
        touched.push_back(f->GetBody());
    }
  }
  void Sweep(b2World& world) {
    for (b2Body* b : touched) {
      bool alive = false;  // a pickup touched twice in one step goes once
      for (b2Body* x = world.GetBodyList(); x && !alive; x = x->GetNext()) alive = x == b;
      if (alive) world.DestroyBody(b);
    }
    touched.clear();
  }
};

b2Body* StaticBody(b2World& world, b2Vec2 at) {
  b2BodyDef d;
  d.position = at;
  return world.CreateBody(&d);
}

void SensorCircle(b2World& world, b2Vec2 at, float r) {
  b2CircleShape c;
  c.m_radius = r;
  b2FixtureDef fd;
  fd.shape = &c;
  fd.isSensor = true;
  fd.userData.pointer = 1;  // a pickup
  StaticBody(world, at)->CreateFixture(&fd);
}

// A box from its corners, as the game's box colliders hand them to Box2D: a
// corner's offset from the body is taken through the world point.
b2Fixture* Box(b2Body* body, float hw, float hh, b2Vec2 center, float density, float friction, bool sensor = false) {
  const b2Vec2 o = body->GetPosition();
  b2Vec2 corners[4];
  int n = 0;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      const b2Vec2 world{o.x + (center.x + sx * hw), o.y + (center.y + sy * hh)};
      corners[n++] = {world.x - o.x, world.y - o.y};
    }
  b2PolygonShape s;
  s.Set(corners, 4);
  b2FixtureDef fd;
  fd.shape = &s;
  fd.density = density;
  fd.friction = friction;
  fd.isSensor = sensor;
  return body->CreateFixture(&fd);
}

// On a road worked out already (the game keeps a level's road while its file
// is unchanged, so its Restart does not work it out again).
BareVehicle BuildBareOn(b2World& world, const Terrain& terrain, const LevelDef& def, const VehicleDef& v) {
  b2Body* ground = StaticBody(world, {0, 0});
  std::vector<b2Vec2> pts;
  for (auto it = terrain.points().rbegin(); it != terrain.points().rend(); ++it) pts.push_back({it->x, it->y});
  const size_t last = pts.size() - 1;
  b2ChainShape chain;
  chain.CreateChain(pts.data(), static_cast<int>(pts.size()), pts[0] + (pts[0] - pts[1]),
                    pts[last] + (pts[last] - pts[last - 1]));
  b2FixtureDef gd;
  gd.shape = &chain;
  gd.friction = 0.9f;
  ground->CreateFixture(&gd);
  constexpr float kBlock = 1.2f, kStopHeight = 3 * kBlock;
  for (float x : {terrain.minX() + kBlock / 2, terrain.maxX() - kBlock / 2})
    Box(StaticBody(world, {x, terrain.HeightAt(x)}), kBlock / 2, kStopHeight / 2, {0, kStopHeight / 2}, 1, 0.6f);
  Box(StaticBody(world, {def.finishX, terrain.HeightAt(def.finishX) + 10}), 0.25f, 20, {0, 0}, 0, 0, true);
  for (const auto& p : def.pickups)
    SensorCircle(world, {p.x, terrain.HeightAt(p.x) + p.height}, p.tag == "Fuel" ? 0.45f : 0.35f);

  const float L = v.chassisLength, H = v.chassisHeight, top = H / 2, tail = 0.12f;
  const float y = terrain.HeightAt(6) + RideHeight(v) + 0.05f;
  b2BodyDef bd;
  bd.type = b2_dynamicBody;
  bd.position = {6, y};
  bd.angularDamping = 0.1f;
  b2Body* body = world.CreateBody(&bd);
  const float nose = 0.18f;
  b2Vec2 chassisPts[] = {
      {-L / 2, -H / 2}, {L / 2 - nose, -H / 2}, {L / 2, -H / 2 + nose}, {L / 2, H / 2}, {-L / 2, H / 2}};
  for (b2Vec2& p : chassisPts) p = {(bd.position.x + p.x) - bd.position.x, (bd.position.y + p.y) - bd.position.y};
  b2PolygonShape chassis;
  chassis.Set(chassisPts, 5);
  b2FixtureDef cd;
  cd.shape = &chassis;
  cd.density = v.bodyDensity;
  cd.friction = 0.6f;
  body->CreateFixture(&cd);
  Box(body, v.cabinLength / 2, v.cabinHeight / 2, {L / 2 - v.cabinLength / 2, top + v.cabinHeight / 2},
      v.bodyDensity * 0.5f, 0.6f);
  Box(body, tail / 2, v.bedWall / 2, {-L / 2 + tail / 2, top + v.bedWall / 2}, v.bodyDensity, 0.6f);
  if (v.handling.ballastDensity > 0) {  // the weight low in the chassis, placed as the vehicle builder does
    const HandlingDef& h = v.handling;
    const float length = h.ballastLength > 0 ? h.ballastLength : v.front.x - v.back.x;
    const float height = std::min(h.ballastHeight, H);
    const float half = std::min(length, L - nose) / 2;
    const float at = std::clamp(h.ballastShift, -L / 2 + half, L / 2 - nose - half);
    Box(body, half, height / 2, {at, -H / 2 + height / 2}, h.ballastDensity, 0.6f);
  }
  const float bedStart = -L / 2 + tail, bedEnd = L / 2 - v.cabinLength, s = v.boxSize;
  Box(body, (bedEnd - bedStart) / 2, s * 0.85f, {(bedStart + bedEnd) / 2, top + s * 0.85f}, 0, 0, true);
  BareVehicle out;
  out.chassis = body;
  for (const WheelDef* w : {&v.front, &v.back}) {
    b2BodyDef wd;
    wd.type = b2_dynamicBody;
    wd.position = {6 + w->x, y + w->y};
    wd.angularDamping = v.handling.rollingDrag;
    b2Body* wheel = world.CreateBody(&wd);
    b2CircleShape c;
    c.m_radius = w->radius;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.density = w->density;
    fd.friction = w->friction;
    fd.restitution = 0.05f;
    wheel->CreateFixture(&fd);
    b2WheelJointDef jd;
    jd.Initialize(body, wheel, wheel->GetPosition(), {0, 1});
    jd.maxMotorTorque = 10000;
    b2LinearStiffness(jd.stiffness, jd.damping, v.suspension.frequency, v.suspension.damping, body, wheel);
    out.joints.push_back(static_cast<b2WheelJoint*>(world.CreateJoint(&jd)));
  }
  for (int i = 0; i < v.totalBox; ++i) {
    b2BodyDef xd;
    xd.type = b2_dynamicBody;
    xd.angularDamping = 0.2f;
    xd.position = {6 + (bedStart + 0.03f + s / 2 + static_cast<float>(i) * (s + 0.06f)), y + (top + s / 2 + 0.01f)};
    Box(world.CreateBody(&xd), s / 2, s / 2, {0, 0}, v.boxDensity, v.boxFriction);
  }
  return out;
}

// The road worked out from the level's numbers, then the world built on it.
BareVehicle BuildBare(b2World& world, const LevelDef& def, const VehicleDef& v) {
  const Terrain terrain(def);
  return BuildBareOn(world, terrain, def, v);
}

// The level in bare Box2D, built and driven by the recorded motor commands;
// returns where the chassis stopped.
float PlayBareOnce(const LevelDef& def, const VehicleDef& v, const std::vector<StepCommands>& commands) {
  b2World world({0, -9.81f});
  PickupSweeper sweeper;
  world.SetContactListener(&sweeper);
  BareVehicle car = BuildBare(world, def, v);
  for (const StepCommands& step : commands) {
    for (size_t i = 0; i < car.joints.size(); ++i) {
      car.joints[i]->EnableMotor(step[i].on);
      car.joints[i]->SetMaxMotorTorque(step[i].torque);
      car.joints[i]->SetMotorSpeed(step[i].speed);
    }
    world.Step(0.02f, 8, 3);
    sweeper.Sweep(world);
  }
  return car.chassis->GetPosition().x;
}

void BM_BareBox2DSameWorld(benchmark::State& state) {
  const LevelDef def = LoadLevel(kLevel);
  const VehicleDef& v = *Content().Vehicle(1);
  if (g_commands.empty()) PlayLevelOnce();  // the drive to replay
  const std::vector<StepCommands> commands = g_commands;
  double simulated = 0;
  for (auto _ : state) {
    PlayBareOnce(def, v, commands);
    simulated += static_cast<double>(commands.size()) * 0.02;
  }
  state.counters["game_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareBox2DSameWorld)->Unit(benchmark::kMillisecond);

// Both side by side. LevelRatio: the game driven by the presses of an
// autopilot's run, replayed (as a player would give them), and the bare world
// replaying the motor commands of that run, so neither side is charged for
// deciding how to drive. LevelAutopilotRatio: the game with its autopilot
// deciding every frame, against the bare replay of the drive it made.
void LevelRatio(benchmark::State& state) {
  const LevelDef def = LoadLevel(kLevel);
  const VehicleDef& v = *Content().Vehicle(1);
  PlayLevelOnce();  // the drive to replay, not timed
  const std::vector<StepCommands> commands = g_commands;
  const float recordedEndX = g_gameEndX;
  float gap = 0;     // how far the bare vehicle stopped from the game's: it must drive the same road
  float replay = 0;  // how far the replayed game stopped from the recorded one: none, it is the same drive
  bench::SideBySide(
      state,
      [&] {
        PlayLevelReplayed();
        replay = std::max(replay, std::fabs(g_gameEndX - recordedEndX));
      },
      [&] { gap = std::max(gap, std::fabs(PlayBareOnce(def, v, commands) - recordedEndX)); }, bench::Measure::ThreadCpu,
      1e3, "ms");
  state.counters["bare_gap_m"] = gap;
  state.counters["replay_gap_m"] = replay;
  state.counters["game_end_x_m"] = recordedEndX;  // a cut that changed the drive shows here
  engine::ResetRun();
  if (replay > 1e-4f) state.SkipWithError("the replayed presses drove another drive than the autopilot's");
  if (gap > 0.5f) state.SkipWithError("the bare replay left the game's drive: the two worlds differ");
}
BENCHMARK(LevelRatio)->Unit(benchmark::kMillisecond);

void LevelAutopilotRatio(benchmark::State& state) {
  const LevelDef def = LoadLevel(kLevel);
  const VehicleDef& v = *Content().Vehicle(1);
  std::vector<StepCommands> commands;
  float gap = 0;
  bench::SideBySide(
      state,
      [&] {
        PlayLevelOnce();
        commands = g_commands;
      },
      [&] { gap = std::max(gap, std::fabs(PlayBareOnce(def, v, commands) - g_gameEndX)); }, bench::Measure::ThreadCpu,
      1e3, "ms");
  state.counters["bare_gap_m"] = gap;
  state.counters["game_end_x_m"] = g_gameEndX;
  engine::ResetRun();
  if (gap > 0.5f) state.SkipWithError("the bare replay left the game's drive: the two worlds differ");
}
BENCHMARK(LevelAutopilotRatio)->Unit(benchmark::kMillisecond);

// Building the level: the game's scene builder (terrain, vehicle, pickups,
// backdrop, interface) against the same Box2D world built bare
// (LevelBuildRatio; the goal is at most 1.5). Both sides also take down what
// came before: the bare world when it goes out of scope, the game its
// previous scene. The bare side works out the road from the level's numbers
// each time, which is about half of its work; as the game keeps a level's
// road, the bare world is also built on a road worked out before the timing
// (bare_road_given_ms, ratio_road_given), the stricter comparison.
//   /0  a restart in a running game: the pictures are in memory, as every
//       level after the first finds them; the level replaces the last one;
//   /1  the first level after a start: the game's pictures in memory are
//       dropped, the menu is built again from the disk cache and shown for
//       half a second (not timed; a player takes longer to press Play), in
//       which it reads the level's pictures ahead of it, and the level
//       replaces it;
//   /2  every picture of the level from the disk cache (none in memory, the
//       pictures dropped in the timed part), replacing the last level; no
//       way through the game builds a level so any more (each of the others
//       reads ahead), but it shows what reading them costs;
//   /3  Next into a new stage: level 6, the last of the first stage, played
//       in a run that has shown no other stage, its results shown for two
//       seconds (not timed), in which they read the next level's pictures
//       ahead, then level 7 replaces it (against level 7 built bare).
void LevelBuildRatio(benchmark::State& state) {
  const bool first = state.range(0) == 1, cold = state.range(0) == 2, nextStage = state.range(0) == 3;
  const int level = nextStage ? 7 : kLevel;
  const LevelDef def = LoadLevel(level);
  const VehicleDef& v = *Content().Vehicle(1);
  char name[] = "/tmp/crate-art-XXXXXX";
  const std::string dir = mkdtemp(name) ? name : "";
  if (dir.empty()) return state.SkipWithError("no temporary folder");
  ArtDiskCache::Enable(dir);
  PlayLevelOnce();  // fills the disk cache
  engine::ResetRun();
  engine::Prefs::UseMemory();
  BeginRun();
  engine::Engine::Start(0);  // the menu, so that its pictures are in the disk cache too
  engine::Engine::Frame(kFrame);
  engine::Engine::Start(kLevel);  // the level that the first restart replaces
  double gameTime = 0, bareTime = 0, givenTime = 0;
  const auto clock = bench::Measure::ThreadCpu;
  const Terrain road(def);
  for (auto _ : state) {
    if (first) {
      ClearGameArtCache();
      engine::Engine::Start(0);
      for (int frame = 0; frame < 30; ++frame) engine::Engine::Frame(kFrame);
    }
    if (nextStage) {
      ClearGameArtCache();
      engine::Engine::Start(level - 1);
      engine::Engine::Frame(kFrame);
      Finish::finish = true;
      PanelFinish::StartFinishPanel();
      for (int frame = 0; frame < 120; ++frame) engine::Engine::Frame(kFrame);
    }
    const double t0 = bench::Seconds(clock);
    if (cold) ClearGameArtCache();
    engine::Engine::Start(level);
    const double t1 = bench::Seconds(clock);
    {
      b2World world({0, -9.81f});
      benchmark::DoNotOptimize(BuildBare(world, def, v));
    }
    const double t2 = bench::Seconds(clock);
    {
      b2World world({0, -9.81f});
      benchmark::DoNotOptimize(BuildBareOn(world, road, def, v));
    }
    const double t3 = bench::Seconds(clock);
    gameTime += t1 - t0;
    bareTime += t2 - t1;
    givenTime += t3 - t2;
  }
  // As bench::SideBySide reports it; the menu's build in /1 is in neither.
  if (const double n = static_cast<double>(state.iterations()); n > 0) {
    state.counters["game_ms"] = gameTime / n * 1e3;
    state.counters["bare_ms"] = bareTime / n * 1e3;
    state.counters["ratio"] = bareTime > 0 ? gameTime / bareTime : 0;
    state.counters["bare_road_given_ms"] = givenTime / n * 1e3;
    state.counters["ratio_road_given"] = givenTime > 0 ? gameTime / givenTime : 0;
  }
  engine::ResetRun();
  ArtDiskCache::Disable();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(LevelBuildRatio)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
