#include "game/scenes/menu_art.h"

namespace MenuArt {
std::shared_ptr<engine::Sprite> VehicleIcon(const VehicleDef&) { return nullptr; }
std::shared_ptr<engine::Sprite> StageIcon(const StageDef&) { return nullptr; }
std::shared_ptr<engine::Sprite> UpgradeIcon(UpgradeKind) { return nullptr; }
}  // namespace MenuArt
