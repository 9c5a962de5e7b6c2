#pragma once
// Pictures of the menu's cards: vehicles, stages and garage upgrades.
#include <memory>

#include "game/content/content.h"
#include "platform/render/sprite.h"

namespace MenuArt {
std::shared_ptr<engine::Sprite> VehicleIcon(const VehicleDef& def);
std::shared_ptr<engine::Sprite> StageIcon(const StageDef& def);
std::shared_ptr<engine::Sprite> UpgradeIcon(UpgradeKind kind);
}  // namespace MenuArt
