#pragma once
// How the things of a level look: the renderers each object gets on top of its
// physics. Kept apart from the builders so the art can change freely.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/content/content.h"
#include "platform/core/all.h"

namespace engine {
class Sprite;
}

// A vehicle's pictures are set when it first wakes, so a level paints only the
// vehicle it shows: the body's look collects those of its wheels and crates.
class VehicleLooks;
VehicleLooks* AddBodyLook(engine::GameObject& body, const VehicleDef& def);
// Without `looks` (a wheel or crate on its own), the picture is set at once.
void AddWheelLook(engine::GameObject& wheel, const VehicleDef& def, float radius, VehicleLooks* looks = nullptr);
void AddCrateLook(engine::GameObject& box, float size, VehicleLooks* looks = nullptr);
// A pickup by tag ("Koin25", "Berlian", "Fuel"); returns its collider radius.
// A level's builder passes the same `seen` for all its pickups, so each
// kind's picture is looked up once.
struct PickupPictures;
float AddPickupLook(engine::GameObject& pickup, std::string_view tag, PickupPictures* seen = nullptr);
struct PickupPictures {
  std::vector<std::pair<std::string, std::shared_ptr<engine::Sprite>>> byTag;
};
// One block of the stops at the road's two ends (a big crate, `size` metres).
void AddStopLook(engine::GameObject& stop, float size);
void AddFinishLook(engine::GameObject& finish, float groundY);
// Ground fill and surface strip along the terrain.
void AddTerrainLook(engine::GameObject& ground, const Terrain& terrain, const StageDef& stage);
// The sky (on the camera), far and near hills and clouds behind the level, in
// parallax with the camera; `groundStart` is the road's start.
void AddBackdrop(engine::GameObject& camera, const StageDef& stage, engine::Vector2 groundStart);
