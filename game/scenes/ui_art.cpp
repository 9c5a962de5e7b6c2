#include "game/scenes/ui_art.h"

namespace UiArt {
SpritePtr Panel() { return nullptr; }
SpritePtr Button() { return nullptr; }
SpritePtr BarBack() { return nullptr; }
SpritePtr BarFill() { return nullptr; }
SpritePtr Spinner() { return nullptr; }
SpritePtr StarFull() { return nullptr; }
SpritePtr StarEmpty() { return nullptr; }
SpritePtr Lock() { return nullptr; }
SpritePtr Coin() { return nullptr; }
SpritePtr Gem() { return nullptr; }
SpritePtr Crate() { return nullptr; }
SpritePtr FuelPump() { return nullptr; }
SpritePtr GasPedal() { return nullptr; }
SpritePtr BrakePedal() { return nullptr; }
SpritePtr GaugeFace() { return nullptr; }
SpritePtr Needle() { return nullptr; }
SpritePtr Pause() { return nullptr; }
SpritePtr Round() { return nullptr; }
}  // namespace UiArt
