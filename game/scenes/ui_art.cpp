/*
 * Maps each interface role to a drawing function of the game art, so scene code asks for a role
 * and its look can be changed here alone. Every function just forwards and stores nothing, so
 * whether a sprite is shared between calls is decided by the art function behind it.
 */
#include "game/scenes/ui_art.h"

#include "game/art/game_art.h"

namespace UiArt {
SpritePtr Panel() { return PanelSprite(); }
// The button roles differ only in the look they pass, so another colour needs a ButtonLook value
// and a role here.
SpritePtr Button() { return ButtonSprite(ButtonLook::Blue); }
SpritePtr ButtonGo() { return ButtonSprite(ButtonLook::Green); }
SpritePtr ButtonWarn() { return ButtonSprite(ButtonLook::Orange); }
SpritePtr ButtonStop() { return ButtonSprite(ButtonLook::Red); }
SpritePtr ButtonDim() { return ButtonSprite(ButtonLook::Grey); }
SpritePtr BarBack() { return BarTrackSprite(); }
SpritePtr BarFill() { return BarFillSprite(); }
SpritePtr ProgressFill() { return ProgressFillSprite(); }
SpritePtr FuelFrame() { return FuelGaugeFrameSprite(); }
SpritePtr Spinner() { return SpinnerSprite(); }
SpritePtr StarFull() { return IconSprite(UiIcon::StarFilled); }
SpritePtr StarEmpty() { return IconSprite(UiIcon::StarEmpty); }
SpritePtr Lock() { return IconSprite(UiIcon::Padlock); }
SpritePtr Coin() { return IconSprite(UiIcon::Coin); }
SpritePtr Gem() { return IconSprite(UiIcon::Gem); }
SpritePtr Crate() { return CrateSprite(0.5f); }
SpritePtr FuelPump() { return IconSprite(UiIcon::FuelPump); }
SpritePtr GasPedal() { return GasPedalSprite(); }
SpritePtr BrakePedal() { return BrakePedalSprite(); }
// Both gauge faces come from one function and differ by kind; the needle is a separate picture.
SpritePtr GaugeFace() { return GaugeFaceSprite(GaugeKind::Speed); }
SpritePtr GaugeFaceRpm() { return GaugeFaceSprite(GaugeKind::Rpm); }
SpritePtr Needle() { return GaugeNeedleSprite(); }
SpritePtr Pause() { return IconSprite(UiIcon::Pause); }
SpritePtr Play() { return IconSprite(UiIcon::Play); }
SpritePtr Next() { return IconSprite(UiIcon::Next); }
SpritePtr Restart() { return IconSprite(UiIcon::Restart); }
SpritePtr Home() { return IconSprite(UiIcon::Home); }
SpritePtr Settings() { return IconSprite(UiIcon::Settings); }
// On and off are separate pictures, matching the separate check and off sprites that ui::Switch
// takes.
SpritePtr MusicOn() { return IconSprite(UiIcon::MusicOn); }
SpritePtr SoundOn() { return IconSprite(UiIcon::SoundOn); }
SpritePtr MusicOff() { return IconSprite(UiIcon::MusicOff); }
SpritePtr SoundOff() { return IconSprite(UiIcon::SoundOff); }
SpritePtr Shop() { return IconSprite(UiIcon::Shop); }
}  // namespace UiArt
