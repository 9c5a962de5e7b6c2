#pragma once
// Colours of the menu.
#include "platform/core/math.h"

namespace menu {
inline const engine::Color kInk = engine::Color::White();
inline const engine::Color kDim = engine::Color::Rgb(190, 200, 220);
// Opaque: clouds drifting behind a see-through panel show as grey smudges.
inline const engine::Color kPanel = engine::Color::Rgb(26, 34, 52);
inline const engine::Color kWindow = engine::Color::Rgb(30, 38, 58);  // dialogs: nothing shows through
inline const engine::Color kCard = engine::Color::Rgb(38, 50, 76);
inline const engine::Color kButton = engine::Color::Rgb(58, 84, 130);
inline const engine::Color kGold = engine::Color::Rgb(255, 196, 40);
inline const engine::Color kGem = engine::Color::Rgb(90, 200, 255);
inline const engine::Color kGo = engine::Color::Rgb(60, 170, 80);
inline const engine::Color kLocked = engine::Color::Rgb(30, 36, 50);
}  // namespace menu
