#pragma once
// The sandbox in force: its policy, whether the run is headless, the seeded
// draws of fill and latency, and the per-frame tick that moves the kits'
// clock and closes headless ads.
#include "platform/adkits/sandbox_policy.h"

namespace engine::adkits {

class Sandbox {
 public:
  // Main thread, before the first ad request. Without a call the default
  // policy holds (everything fills after 0.2 s, shows complete after 2 s).
  static void Configure(const SandboxPolicy& policy, bool headless);
  static const SandboxPolicy& policy();
  static bool headless();

  // One load request's outcome, drawn from the seed (main thread).
  struct Draw {
    bool fill = true;
    double latency = 0.2;
  };
  static Draw DrawLoad(KitNetwork network, KitFormat format);
  static double DrawLatency(KitNetwork network, KitFormat format);

  // Wires the sandbox into the frame: the kits' clock follows the run's
  // unscaled time, and while a full-screen view covers the window this
  // frame's input goes to it, not to the game. Call after the standard hooks.
  static void Install();
  // What the installed hook does each frame (tests without the hook call it).
  static void Tick();
};

}  // namespace engine::adkits
