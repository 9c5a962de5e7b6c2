/*
 * Fills the scene manager's table with builders for the menu, the levels and the diagnostics
 * screen, and loads the wallet's mirrors for a run.
 */
#include "game/scenes/game_scenes.h"

#include <string>

#include "game/content/content.h"
#include "game/scenes/diagnostics_scene.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/state/wallet.h"
#include "platform/core/all.h"

void RegisterGameScenes() {
  engine::SceneManager::Register(0, "Menu", [] { BuildMenuScene(); });
  const int levels = Content().levelCount();
  // Starts at 1 because 0 is the menu; n is captured by value, since the builder runs after the
  // loop.
  for (int n = 1; n <= levels; ++n)
    engine::SceneManager::Register(n, "Level " + std::to_string(n), [n] { BuildLevelScene(n); });
  engine::SceneManager::RegisterStepped(kDiagnosticsScene, kDiagnosticsSceneName,
                                        [] { return BuildDiagnosticsScene(); });
}

void BeginRun() { Wallet::LoadMirrors(); }
