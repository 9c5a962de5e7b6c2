/*
 * Declares one function per role, each returning a shared pointer, so whoever keeps the result
 * shares ownership and nobody frees a sprite by hand.
 */
#pragma once
// The interface's pictures, by role.
#include <memory>

#include "platform/render/sprite.h"

namespace UiArt {
using SpritePtr = std::shared_ptr<engine::Sprite>;
SpritePtr Panel();
// The colours noted here come from the looks chosen in ui_art.cpp, so change both together.
SpritePtr Button();      // blue
SpritePtr ButtonGo();    // green
SpritePtr ButtonWarn();  // orange
SpritePtr ButtonStop();  // red
SpritePtr ButtonDim();   // grey
SpritePtr BarBack();
SpritePtr BarFill();
SpritePtr ProgressFill();
SpritePtr FuelFrame();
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
SpritePtr GaugeFaceRpm();
SpritePtr Needle();
SpritePtr Pause();
SpritePtr Play();
SpritePtr Next();
SpritePtr Restart();
SpritePtr Home();
SpritePtr Settings();
SpritePtr MusicOn();
SpritePtr SoundOn();
SpritePtr MusicOff();
SpritePtr SoundOff();
SpritePtr Shop();
}  // namespace UiArt
