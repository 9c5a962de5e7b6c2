#pragma once
// A full-screen ad stops the game the way a phone's background does: game
// time (and with it physics, fuel and every timed wait) and the game's sound
// stand still while the ad covers the window, and go on when it closes. It is
// not a pause of the player's: the pause menu stays shut, and the game never
// stays stopped after the ad has gone, whatever it covered (a level, the
// menu, the loading overlay).
class AdPause {
 public:
  // Once per process, after the sandbox is configured.
  static void Install();
  // An ad covers the game and holds it now.
  static bool holding();
};
