/*
 * Turns SDL key positions into the game's keys: contiguous runs by offset arithmetic, the rest one
 * by one in a switch, and nullopt for whatever neither knows.
 */
#include "platform/system/backend/key_map.h"

#include <SDL.h>

namespace engine {

std::optional<Key> KeyFromScancode(int scancode) {
  // Needs the letters, Alpha1 to Alpha9 and F1 to F12 to be consecutive in Key and in SDL's order.
  // SDL_SCANCODE_C lies 2 past SDL_SCANCODE_A, so it becomes the key 2 past Key::A; a Key inserted
  // inside a run would shift all those behind it.
  const auto k = [](Key first, int offset) { return static_cast<Key>(static_cast<int>(first) + offset); };
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return k(Key::A, scancode - SDL_SCANCODE_A);
  // SDL orders the digit row 1..9 then 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return k(Key::Alpha1, scancode - SDL_SCANCODE_1);
  // Handled apart from the run, so Alpha0 may stand anywhere in Key.
  if (scancode == SDL_SCANCODE_0) return Key::Alpha0;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return k(Key::F1, scancode - SDL_SCANCODE_F1);
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    // Both Enter keys give one Key, so the game can't tell them apart.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    // Android's back button arrives as AC Back; the game treats it as Escape.
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return std::nullopt;
  }
}

}  // namespace engine
