/*
 * A listener stops game time and sound when an ad covers the game and restores them when it goes.
 * Install adds it once per process, and the reset hook clears only the hold state.
 */
#include "game/level/ad_pause.h"

#include "game/level/pause_menu.h"
#include "platform/adkits/presenter.h"
#include "platform/audio/mixer.h"
#include "platform/core/all.h"
#include "platform/core/world.h"

namespace {

bool g_installed = false;
bool g_holding = false;
float g_scaleBefore = 1;

bool PauseMenuOpen() {
  auto* menu = engine::FindObjectOfType<PauseMenu>();
  return menu && menu->isOpen();
}

void OnCover(bool covering) {
  if (covering) {
    // A repeated cover call must not save the scale again, since it is already 0 and the real one
    // would be lost.
    if (g_holding) return;
    g_holding = true;
    g_scaleBefore = engine::Time::timeScale;
    engine::Time::timeScale = 0;
    engine::Mixer::Get().SetPaused(true);
    return;
  }
  if (!g_holding) return;
  g_holding = false;
  // Only the player's own pause may keep the game stopped.
  engine::Time::timeScale = PauseMenuOpen() ? 0.0f : (g_scaleBefore > 0 ? g_scaleBefore : 1.0f);
  engine::Mixer::Get().SetPaused(false);
}

}  // namespace

void AdPause::Install() {
  if (g_installed) return;
  g_installed = true;
  engine::adkits::Presenter::AddCoverListener(OnCover);
  engine::detail::RegisterResetHook([] {
    g_holding = false;
    g_scaleBefore = 1;
  });
}

bool AdPause::holding() { return g_holding; }
