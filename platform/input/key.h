#pragma once
// Keyboard keys the game can ask about. The window backend maps its own key
// codes onto these; anything it cannot map is simply not queued.
#include <cstddef>

namespace engine {

// clang-format off
enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Escape, Space, Return, Tab, Backspace, Delete,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  // A game controller's buttons, as the window backend reports them (any
  // controller; the triggers count as pressed past half their travel).
  PadA, PadB, PadX, PadY, PadStart, PadBack, PadLeftTrigger, PadRightTrigger,
  PadUp, PadDown, PadLeft, PadRight,
  Count  // not a key: the number of keys
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

}  // namespace engine
