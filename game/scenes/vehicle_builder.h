#pragma once
// Builds one vehicle of a level from its definition: the body (tag "Car") with
// the chassis, cabin and tailgate colliders, two wheels on sprung wheel joints,
// the boxes on the bed under the "Box Value" holder and the bed's cargo trigger.
#include "game/content/content.h"
#include "platform/core/all.h"

class Cars;

struct VehicleTuning {
  // Bought garage steps of this vehicle; they stiffen the suspension and add grip.
  int suspensionLevel = 0;
  int tireLevel = 0;
  float suspensionPerLevel = 0;
  float tirePerLevel = 0;
};

// The garage levels stored for `vehicle`, with what one step does.
VehicleTuning StoredTuning(int vehicle, const GameContent& content);

// Where the body's origin sits when the wheels rest on flat ground at height 0.
float RideHeight(const VehicleDef& def);

// The body object (tag "Car"), a child of `parent`, with its origin at `at`.
engine::GameObject* BuildVehicle(const VehicleDef& def, const VehicleTuning& tuning, engine::Vector2 at,
                                 engine::Transform* parent);
