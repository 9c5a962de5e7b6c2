/*
 * Supplies the menu's card pictures by passing vehicles and stages to the game's art functions and
 * matching each upgrade kind to its interface icon.
 */
#include "game/scenes/menu_art.h"

#include "game/art/game_art.h"

namespace MenuArt {
std::shared_ptr<engine::Sprite> VehicleIcon(const VehicleDef& def) { return VehicleIconSprite(def); }
std::shared_ptr<engine::Sprite> StageIcon(const StageDef& def) { return StageIconSprite(def); }
std::shared_ptr<engine::Sprite> UpgradeIcon(UpgradeKind kind) {
  switch (kind) {
    case UpgradeKind::Engine:
      return IconSprite(UiIcon::Engine);
    case UpgradeKind::Suspension:
      return IconSprite(UiIcon::Suspension);
    case UpgradeKind::Fuel:
      return IconSprite(UiIcon::FuelTank);
    case UpgradeKind::Tire:
      return IconSprite(UiIcon::Tire);
  }
  // Reached only by a value outside the four cases.
  return nullptr;
}
}  // namespace MenuArt
