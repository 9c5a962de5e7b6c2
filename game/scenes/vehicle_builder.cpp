/*
 * Assembles a drivable vehicle from its definition and the garage steps bought for it.
 * BuildVehicle makes the body and its colliders first, then the wheels, whose joints are
 * components of the body and are handed to Cars. The crates and the cargo trigger come last,
 * placed in the space between tailgate and cabin. One VehicleLooks is passed along the way and
 * collects the wheel and crate renderers. StoredTuning supplies the upgrade figures, and
 * RideHeight tells how high above flat ground the body's origin belongs.
 */
#include "game/scenes/vehicle_builder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/art/game_art.h"
#include "game/art/game_sounds.h"
#include "game/driving/box_value.h"
#include "game/driving/cars.h"
#include "game/scenes/world_looks.h"
#include "game/state/game_keys.h"
#include "game/state/saved_values.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/all.h"
#include "platform/prefs/prefs.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// Horizontal space between neighbouring crates; half of it is also left before the first crate of
// a row.
constexpr float kBoxGap = 0.06f;

engine::BoxCollider2D* AddBox(GameObject* go, Vector2 size, Vector2 offset, float density, float friction) {
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetOffset(offset);
  box->SetDensity(density);
  box->SetFriction(friction);
  return box;
}

GameObject* BuildWheel(const char* name, const WheelDef& w, float friction, const VehicleDef& def, GameObject* body,
                       VehicleLooks* looks) {
  auto* wheel = GameObject::Create(name, &body->transform());
  wheel->transform().SetLocalPosition({w.x, w.y, 0});
  auto* rb = wheel->AddComponent<engine::Rigidbody2D>();
  rb->SetAngularDamping(def.handling.rollingDrag);
  auto* circle = wheel->AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(w.radius);
  circle->SetDensity(w.density);
  circle->SetFriction(friction);
  circle->SetBounciness(0.05f);
  AddWheelLook(*wheel, def, w.radius, looks);
  return wheel;
}

// The anchor uses the same x and y that BuildWheel gives the wheel, so the wheel's centre starts
// on its joint. The axis points straight up the body, which makes the suspension travel vertical.
engine::WheelJoint2D* Join(GameObject* body, GameObject* wheel, const WheelDef& w, const SuspensionDef& s,
                           float extraFrequency) {
  auto* joint = body->AddComponent<engine::WheelJoint2D>();
  joint->SetConnectedBody(wheel->GetComponent<engine::Rigidbody2D>());
  joint->SetAnchor({w.x, w.y});
  joint->SetAxis({0, 1});
  joint->SetSuspensionFrequency(s.frequency + extraFrequency);
  joint->SetSuspensionDampingRatio(s.damping);
  return joint;
}

}  // namespace

// If the content has no garage entry for a kind, its level and step size both stay 0, so that
// upgrade adds nothing.
VehicleTuning StoredTuning(int vehicle, const GameContent& content) {
  VehicleTuning t;
  if (const GarageDef* g = content.Garage(UpgradeKind::Suspension)) {
    t.suspensionLevel = Saved::UpgradeCount(g->garageName, vehicle, g->maxUpgrade);
    t.suspensionPerLevel = g->perLevel;
  }
  if (const GarageDef* g = content.Garage(UpgradeKind::Tire)) {
    t.tireLevel = Saved::UpgradeCount(g->garageName, vehicle, g->maxUpgrade);
    t.tirePerLevel = g->perLevel;
  }
  return t;
}

float RideHeight(const VehicleDef& def) {
  // A wheel's lowest point is its centre minus its radius: radius 0.4 at y -0.3 reaches 0.7 below
  // the origin.
  const float front = def.front.radius - def.front.y;
  const float back = def.back.radius - def.back.y;
  // The wheel that reaches lower decides, so neither starts below the ground.
  return std::max(front, back);
}

GameObject* BuildVehicle(const VehicleDef& def, const VehicleTuning& tuning, Vector2 at, engine::Transform* parent) {
  const float top = def.chassisHeight / 2;

  auto* body = GameObject::Create("Car " + std::to_string(def.index), parent, "Car");
  body->transform().SetPosition({at.x, at.y, 0});
  auto* rb = body->AddComponent<engine::Rigidbody2D>();
  rb->SetAngularDamping(0.1f);

  // Chassis slab, cabin at the front, tailgate at the back: the bed lies
  // between. The picture is drawn from the same shapes.
  const VehicleBodyShapes shapes = BodyShapesOf(def);
  auto* chassis = body->AddComponent<engine::PolygonCollider2D>();
  const Vector2 lo = shapes.chassisMin, hi = shapes.chassisMax;
  const float nose = shapes.noseBevel;  // the front end is bevelled so it slides up a steep rise
  // The bevel replaces the lower front corner with two points: with hi.x 1.5 and nose 0.2 they are
  // (1.3, lo.y) and (1.5, lo.y + 0.2).
  chassis->SetPoints({{lo.x, lo.y}, {hi.x - nose, lo.y}, {hi.x, lo.y + nose}, {hi.x, hi.y}, {lo.x, hi.y}});
  chassis->SetDensity(def.bodyDensity);
  chassis->SetFriction(0.6f);
  // Turns two opposite corners into a size and a centre: (1, 0) and (2, 1) give size (1, 1) at
  // (1.5, 0.5).
  auto boxOf = [](Vector2 a, Vector2 b) { return std::pair<Vector2, Vector2>{b - a, (a + b) * 0.5f}; };
  const auto [cabinSize, cabinAt] = boxOf(shapes.cabinMin, shapes.cabinMax);
  AddBox(body, cabinSize, cabinAt, def.bodyDensity * 0.5f, 0.6f);
  const auto [tailSize, tailAt] = boxOf(shapes.tailgateMin, shapes.tailgateMax);
  AddBox(body, tailSize, tailAt, def.bodyDensity, 0.6f);
  if (def.handling.ballastDensity > 0) {
    // Inside the chassis slab, so it touches nothing the slab does not.
    const HandlingDef& h = def.handling;
    // Without a length of its own, the ballast spans the distance between the axles.
    const float length = h.ballastLength > 0 ? h.ballastLength : def.front.x - def.back.x;
    const float height = std::min(h.ballastHeight, hi.y - lo.y);
    const float half = std::min(length, hi.x - lo.x - nose) / 2;
    // The shift moves the ballast only as far as the flat part of the floor allows. Ballast that
    // fills that part stays at its middle, whatever the shift.
    const float at = std::clamp(h.ballastShift, lo.x + half, hi.x - nose - half);
    AddBox(body, {half * 2, height}, {at, lo.y + height / 2}, h.ballastDensity, 0.6f);
  }
  // Must exist before the wheels and crates, which register their renderers with it; their
  // pictures are set when the vehicle wakes.
  VehicleLooks* looks = AddBodyLook(*body, def);

  // Wheels and their joints.
  const float grip = tuning.tireLevel * tuning.tirePerLevel;
  // Levels multiply the step: 3 levels of 0.05 add 0.15, and both axles get the same amount.
  const float stiffer = tuning.suspensionLevel * tuning.suspensionPerLevel;
  GameObject* front = BuildWheel("Wheel Front", def.front, def.front.friction + grip, def, body, looks);
  GameObject* back = BuildWheel("Wheel Back", def.back, def.back.friction + grip, def, body, looks);
  auto* frontJoint = Join(body, front, def.front, def.suspension, stiffer);
  auto* backJoint = Join(body, back, def.back, def.suspension, stiffer);

  // The engine sound: a looping rumble whose pitch the vehicle raises with speed.
  auto* engineSound = body->AddComponent<engine::AudioSource>();
  engineSound->SetClip(EngineLoop());
  engineSound->SetLoop(true);
  engineSound->SetVolume(1);
  engineSound->SetPlayOnAwake(true);
  engineSound->SetPauseWithTimeScale(true);  // silent in the pause menu, on again with the level

  auto* cars = body->AddComponent<Cars>();
  // Despite its plural name, this holds the front joint alone.
  cars->Wheels = frontJoint;
  cars->backWheels = backJoint;
  cars->speedCar = def.speedCar;
  cars->fuel = def.fuel;
  cars->totalBox = def.totalBox;
  cars->ownIndex = def.index;

  // The cargo: boxes in a row on the bed (a second layer when the row is full).
  const float bedStart = shapes.tailgateMax.x;
  const float bedEnd = shapes.cabinMin.x;
  const float s = def.boxSize;
  // A row of n crates has only n - 1 gaps, hence the extra gap in the dividend: a bed of 2.0 with
  // crates of 0.4 gives 2.06 / 0.46, so 4. The minimum of 1 keeps the divisions by perRow below
  // valid on a very short bed.
  const int perRow = std::max(1, static_cast<int>((bedEnd - bedStart + kBoxGap) / (s + kBoxGap)));
  auto* holder = GameObject::Create("Box Value", &body->transform(), "Box Value");
  for (int i = 0; i < def.totalBox; ++i) {
    const int row = i / perRow;
    const int col = i % perRow;
    auto* box = GameObject::Create("Box", &holder->transform(), "Box");
    // Odd rows sit a quarter of a crate further forward. With 4 per row and size 0.4, crate 5 is
    // row 1, column 1, at bedStart + 0.03 + 0.2 + 0.46 + 0.1.
    const float x = bedStart + kBoxGap / 2 + s / 2 + col * (s + kBoxGap) + (row % 2) * s * 0.25f;
    const float y = top + s / 2 + 0.01f + row * (s + 0.01f);
    box->transform().SetLocalPosition({x, y, 0});
    auto* boxBody = box->AddComponent<engine::Rigidbody2D>();
    boxBody->SetAngularDamping(0.2f);
    AddBox(box, {s, s}, {}, def.boxDensity, def.boxFriction);
    AddCrateLook(*box, s, looks);
  }

  // The cargo counter over the bed.
  auto* bed = GameObject::Create("Bed", &body->transform());
  // With crates of 0.4 the zone is 0.68 high for a single row and 1.08 once crates spill over into
  // a second.
  const float bedHeight = s * 1.7f + (def.totalBox > perRow ? s : 0);
  auto* trigger = AddBox(bed, {bedEnd - bedStart, bedHeight}, {(bedStart + bedEnd) / 2, top + bedHeight / 2}, 0.0f, 0);
  trigger->SetIsTrigger(true);
  bed->AddComponent<BoxValue>();
  return body;
}
