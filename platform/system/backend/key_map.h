#pragma once
// SDL scancodes (key positions, so Z stays where the brake is on any layout)
// to the game's keys.
#include <optional>

#include "platform/input/key.h"

namespace engine {

// Empty for a scancode the game has no key for.
std::optional<Key> KeyFromScancode(int scancode);

}  // namespace engine
