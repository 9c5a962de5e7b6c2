#pragma once
// The interface's pictures, by role. Until a picture exists its widget is a
// plain coloured shape.
#include <memory>

#include "platform/render/sprite.h"

namespace UiArt {
using SpritePtr = std::shared_ptr<engine::Sprite>;
SpritePtr Panel();
SpritePtr Button();
SpritePtr BarBack();
SpritePtr BarFill();
SpritePtr Spinner();
SpritePtr StarFull();
SpritePtr StarEmpty();
SpritePtr Lock();
SpritePtr Coin();
SpritePtr Gem();
SpritePtr Crate();
SpritePtr FuelPump();
SpritePtr GasPedal();
SpritePtr BrakePedal();
SpritePtr GaugeFace();
SpritePtr Needle();
SpritePtr Pause();
SpritePtr Round();
}  // namespace UiArt
