#include "game/scenes/level_scene.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/content/content.h"
#include "game/driving/camera_follow.h"
#include "game/level/autopilot.h"
#include "game/level/finish.h"
#include "game/level/my_cars.h"
#include "game/scenes/common_objects.h"
#include "game/scenes/level_pictures.h"
#include "game/scenes/level_ui.h"
#include "game/scenes/vehicle_builder.h"
#include "game/scenes/world_looks.h"
#include "game/state/saved_values.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/run_value.h"
#include "platform/physics/all.h"
#include "platform/render/camera.h"

using engine::GameObject;

namespace {

constexpr float kStartX = 6;
constexpr float kCameraAhead = 5;  // the vehicle sits left of centre, the road ahead in view
constexpr float kCameraSize = 7;

// The collider and the visible ground are made from the same terrain, so a change to the road's
// points moves both together.
void BuildGround(const Terrain& terrain, const StageDef& stage) {
  auto* ground = GameObject::Create("Ground");
  auto* edge = ground->AddComponent<engine::EdgeCollider2D>();
  edge->SetPoints(terrain.points());
  edge->SetFriction(0.9f);
  AddTerrainLook(*ground, terrain, stage);
}

// A stack of big crates at each end of the road, so that nothing rolls off the
// world: behind the start, and at the end of the run-out after the finish.
void BuildStops(const Terrain& terrain) {
  constexpr float kBlock = kStopBlockSize;
  constexpr int kHigh = 3;
  struct End {
    const char* name;
    float x;
  };
  for (const End& end :
       {End{"Stop Start", terrain.minX() + kBlock / 2}, End{"Stop End", terrain.maxX() - kBlock / 2}}) {
    auto* stop = GameObject::Create(end.name, nullptr, "Stop");
    const float y = terrain.HeightAt(end.x);
    stop->transform().SetPosition({end.x, y, 0});
    auto* wall = stop->AddComponent<engine::BoxCollider2D>();
    wall->SetSize({kBlock, kBlock * kHigh});
    wall->SetOffset({0, kBlock * kHigh / 2});
    wall->SetFriction(0.6f);
    for (int i = 0; i < kHigh; ++i) {
      auto* block = GameObject::Create("Stop Block", &stop->transform());
      block->transform().SetLocalPosition({0, kBlock * (i + 0.5f), 0});
      AddStopLook(*block, kBlock);
    }
  }
}

void BuildFinish(const LevelDef& def, const Terrain& terrain) {
  auto* line = GameObject::Create("Finish", nullptr, "Finish");
  const float groundY = terrain.HeightAt(def.finishX);
  line->transform().SetPosition({def.finishX, groundY + 10, 0});
  auto* trigger = line->AddComponent<engine::BoxCollider2D>();
  trigger->SetSize({0.5f, 40});
  trigger->SetIsTrigger(true);
  line->AddComponent<Finish>();
  AddFinishLook(*line, groundY);
}

void BuildPickups(const LevelDef& def, const Terrain& terrain) {
  auto* holder = GameObject::Create("Pickups");
  PickupPictures seen;
  for (const PickupDef& p : def.pickups) {
    auto* pickup = GameObject::Create(p.tag, &holder->transform(), p.tag);
    pickup->transform().SetPosition({p.x, terrain.HeightAt(p.x) + p.height, 0});
    const float radius = AddPickupLook(*pickup, p.tag, &seen);
    auto* circle = pickup->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(true);  // its fade is added when it is collected
  }
}

void BuildVehicles(const GameContent& content, const Terrain& terrain) {
  auto* root = GameObject::Create("Cars");
  // Created before the vehicle, so that it switches off whatever is not
  // shown before it wakes. Only the selected vehicle is built now; the others
  // only if something asks MyCars for them.
  auto* my = root->AddComponent<MyCars>();
  // The table is indexed directly by vehicle index, so it needs one slot more than the highest.
  // Indexes 1, 2 and 4 give five slots, with 0 and 3 left empty.
  int highest = 0;
  for (const auto& v : content.vehicles) highest = std::max(highest, v.index);
  my->CarsMade.resize(static_cast<size_t>(highest) + 1);
  const float groundY = terrain.HeightAt(kStartX);
  for (const auto& v : content.vehicles) {
    if (v.index < 1) continue;
    // Only a recipe is stored here; tuning is read when the recipe runs. It keeps a pointer into
    // the content's vehicle list and a reference to the content, so both must stay in place as
    // long as the recipes can be called. The extra 0.05 starts the vehicle slightly clear of the
    // ground.
    my->CarsMade[static_cast<size_t>(v.index)] = [def = &v, &content, groundY](engine::Transform* parent) {
      const engine::Vector2 at{kStartX, groundY + RideHeight(*def) + 0.05f};
      return BuildVehicle(*def, StoredTuning(def->index, content), at, parent);
    };
  }
  // The recipes must all be in the table before this, as this call asks for the selected vehicle.
  my->Car(my->ChooseEntry(Saved::SelectedVehicle(), true));
}

void BuildCamera(const StageDef& stage, const Terrain& terrain) {
  auto* cam = GameObject::Create("Main Camera");
  cam->transform().SetPosition({kStartX + kCameraAhead, terrain.HeightAt(kStartX) + 1.3f, -10});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(kCameraSize);
  camera->SetBackgroundColor(stage.theme.skyTop);
  cam->AddComponent<engine::AudioListener>();
  cam->AddComponent<CameraFollow>();
  AddBackdrop(*cam, stage, {kStartX, terrain.HeightAt(kStartX)});
}

// A level as the builder needs it, read, checked and worked out once and kept
// while its file stays as it was (same size, same time written): Restart and
// Next build from memory.
struct PreparedLevel {
  std::filesystem::path file;
  timespec written{};
  off_t size = 0;
  LevelDef def;
  Terrain terrain;
};

std::shared_ptr<const PreparedLevel> Prepare(int level) {
  static engine::RunValue<std::map<int, std::shared_ptr<const PreparedLevel>>> prepared;
  const std::filesystem::path file = LevelFile(level);
  struct stat seen {};
  const bool known = ::stat(file.c_str(), &seen) == 0;  // else read it again, and say again what is wrong with it
  auto& slot = prepared.get()[level];
  if (!known || !slot || slot->file != file || slot->size != seen.st_size ||
      slot->written.tv_sec != seen.st_mtim.tv_sec || slot->written.tv_nsec != seen.st_mtim.tv_nsec) {
    LevelDef def = LoadLevel(level);
    Terrain terrain(def);
    slot = std::make_shared<const PreparedLevel>(PreparedLevel{
        file, known ? seen.st_mtim : timespec{}, known ? seen.st_size : 0, std::move(def), std::move(terrain)});
  }
  return slot;
}

}  // namespace

void BuildLevelScene(int level) {
  const GameContent& content = Content();
  // Held until the function ends, because the definition and the terrain below are references into
  // it.
  const std::shared_ptr<const PreparedLevel> prepared = Prepare(level);
  const LevelDef& def = prepared->def;
  // The stage named in the level comes first, then the stage that lists this level, then a default
  // one, so the steps below can rely on having a stage.
  const StageDef* found = content.Stage(def.stage);
  if (!found) found = content.StageOfLevel(level);
  static const StageDef kPlainStage;
  const StageDef& stage = found ? *found : kPlainStage;
  const Terrain& terrain = prepared->terrain;

  BuildAudioManager();
  BuildCamera(stage, terrain);
  BuildGround(terrain, stage);
  BuildStops(terrain);
  BuildFinish(def, terrain);
  BuildPickups(def, terrain);
  BuildVehicles(content, terrain);
  BuildLevelInterface();
  BuildMusic(stage.index);
  if (Autopilot::enabled) GameObject::Create("Autopilot")->AddComponent<Autopilot>();
}
