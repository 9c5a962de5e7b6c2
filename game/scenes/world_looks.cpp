#include "game/scenes/world_looks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/art/game_art.h"
#include "game/scenes/cloud_drift.h"
#include "platform/render/all.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Draw order of the world, back to front.
constexpr int kSky = -100;
constexpr int kFarHills = -90;
constexpr int kClouds = -85;
constexpr int kNearHills = -80;
constexpr int kGround = 0;
constexpr int kSurface = 1;
constexpr int kFinish = 4;
constexpr int kPickups = 5;
constexpr int kCrates = 9;
constexpr int kBody = 10;
constexpr int kWheels = 11;

// The view of the level's camera (orthographic size 7 at 16:9): what the sky must cover.
constexpr float kViewHeight = 14.0f;
constexpr float kViewWidth = kViewHeight * 16.0f / 9.0f;

engine::SpriteRenderer* Picture(GameObject& go, std::shared_ptr<engine::Sprite> sprite, int order) {
  auto* r = go.AddComponent<engine::SpriteRenderer>();
  r->SetSprite(std::move(sprite));
  r->SetSortingOrder(order);
  return r;
}

engine::ParallaxLayer* Layer(const char* name, std::shared_ptr<engine::Sprite> sprite, Vector2 at, Vector2 factor,
                             Vector2 cameraStart, int order, float scale = 1, bool repeat = true) {
  auto* go = GameObject::Create(name);
  go->transform().SetPosition({at.x, at.y, 0});
  go->transform().SetLocalScale({scale, scale, 1});
  auto* layer = go->AddComponent<engine::ParallaxLayer>();
  layer->SetSprite(std::move(sprite));
  layer->SetFactor(factor);
  layer->SetReferencePoint(cameraStart);
  layer->SetRepeatX(repeat);
  layer->SetSortingOrder(order);
  return layer;
}

}  // namespace

// A vehicle's pictures are asked for when it first wakes, and a vehicle that
// is built but not shown is switched off before it wakes (MyCars): a level
// build paints or loads only what it shows, and a vehicle switched on later
// still gets its own pictures then.
class VehicleLooks final : public engine::Component {
 public:
  explicit VehicleLooks(const VehicleDef& def) : def_(def) {}
  void AddWheel(engine::SpriteRenderer* r) { wheels_.emplace_back(r); }
  void AddCrate(engine::SpriteRenderer* r, float size) { crates_.push_back({r, size}); }

 protected:
  void Awake() override {
    if (auto* body = GetComponent<engine::SpriteRenderer>()) body->SetSprite(VehicleBodySprite(def_));
    for (auto& wheel : wheels_)
      if (auto* r = wheel.get()) r->SetSprite(WheelSprite(def_));
    for (auto& crate : crates_)
      if (auto* r = crate.renderer.get()) r->SetSprite(CrateSprite(crate.size));
  }

 private:
  struct Crate {
    engine::Ref<engine::SpriteRenderer> renderer;
    float size;
  };
  VehicleDef def_;
  std::vector<engine::Ref<engine::SpriteRenderer>> wheels_;
  std::vector<Crate> crates_;
};

VehicleLooks* AddBodyLook(GameObject& body, const VehicleDef& def) {
  Picture(body, nullptr, kBody);
  return body.AddComponent<VehicleLooks>(def);
}

void AddWheelLook(GameObject& wheel, const VehicleDef& def, float radius, VehicleLooks* looks) {
  // The wheel picture is drawn for the front wheel; another size scales it.
  auto* look = GameObject::Create("Wheel Look", &wheel.transform());
  const float scale = def.front.radius > 0 ? radius / def.front.radius : 1.0f;
  look->transform().SetLocalScale({scale, scale, 1});
  auto* renderer = Picture(*look, nullptr, kWheels);
  if (looks) {
    looks->AddWheel(renderer);
  } else {
    renderer->SetSprite(WheelSprite(def));
  }
}

void AddCrateLook(GameObject& box, float size, VehicleLooks* looks) {
  auto* renderer = Picture(box, nullptr, kCrates);
  if (looks) {
    looks->AddCrate(renderer, size);
  } else {
    renderer->SetSprite(CrateSprite(size));
  }
}

float AddPickupLook(GameObject& pickup, std::string_view tag, PickupPictures* seen) {
  std::shared_ptr<engine::Sprite> sprite;
  if (seen) {
    auto& byTag = seen->byTag;
    auto it = std::find_if(byTag.begin(), byTag.end(), [tag](const auto& e) { return e.first == tag; });
    if (it == byTag.end()) it = byTag.insert(byTag.end(), {std::string(tag), PickupSprite(tag)});
    sprite = it->second;
  } else {
    sprite = PickupSprite(tag);
  }
  Picture(pickup, std::move(sprite), kPickups);
  if (tag == "Fuel") return 0.45f;
  return 0.35f;
}

void AddStopLook(GameObject& stop, float size) { Picture(stop, CrateSprite(size), kFinish); }

void AddFinishLook(GameObject& finish, float groundY) {
  const float base = groundY - finish.transform().position().y;
  auto* flag = GameObject::Create("Finish Flag", &finish.transform());
  flag->transform().SetLocalPosition({0, base, 0});
  Picture(*flag, FinishFlagSprite(), kFinish);
}

void AddTerrainLook(GameObject& ground, const Terrain& terrain, const StageDef& stage) {
  auto* fill = ground.AddComponent<engine::ShapeRenderer>();
  fill->SetArea(terrain.points(), -60);
  fill->SetColor(stage.theme.ground);
  fill->SetSortingOrder(kGround);
  // The surface band: its texture's terrain line sits kSurfaceLineFraction
  // from its top, so the band is shifted down by the rest.
  // The points go last: each setter rebuilds the band, and without points
  // there is nothing to build.
  auto* strip = ground.AddComponent<engine::StripRenderer>();
  const float width = 0.9f;
  strip->SetWidth(width);
  strip->SetOffset(width * (0.5f - kSurfaceLineFraction));
  strip->SetTexture(SurfaceTexture(stage));
  strip->SetPoints(terrain.points());
  strip->SetSortingOrder(kSurface);
}

void AddBackdrop(GameObject& camera, const StageDef& stage, Vector2 groundStart) {
  auto* sky = GameObject::Create("Sky", &camera.transform());
  sky->transform().SetLocalPosition({0, 0, 10});
  auto* skyLook = Picture(*sky, SkySprite(stage), kSky);
  if (const auto& s = skyLook->sprite()) {
    const Vector2 size = s->size();
    // A little larger than the view, and wide enough for a window four times
    // as wide as it is high, so no edge of it shows beside the level.
    const float k = std::max(kViewWidth * 1.3f / size.x, kViewHeight * 1.2f / size.y);
    const float wide = std::max(k, kViewHeight * 4.2f / size.x);
    sky->transform().SetLocalScale({wide, k, 1});
  }
  const engine::Vector3 cam = camera.transform().position();
  const Vector2 start{cam.x, cam.y};
  Layer("Far Hills", HillsSprite(stage, 0), {groundStart.x, groundStart.y - 1.5f}, {0.9f, 0.9f}, start, kFarHills,
        1.3f);
  for (int i = 0; i < kCloudVariants; ++i) {
    auto* cloud = Layer(
        "Cloud", CloudSprite(i),
        {groundStart.x - 8 + 11.0f * static_cast<float>(i), groundStart.y + 5.5f + 1.2f * static_cast<float>(i % 2)},
        {0.985f, 1.0f}, start, kClouds, 1.0f, false);  // far away: they barely follow the camera
    auto* drift = cloud->gameObject().AddComponent<CloudDrift>();
    drift->speed = 0.3f + 0.08f * static_cast<float>(i);
  }
  Layer("Near Hills", HillsSprite(stage, 1), {groundStart.x, groundStart.y - 2.5f}, {0.75f, 0.85f}, start, kNearHills,
        1.0f);
}
