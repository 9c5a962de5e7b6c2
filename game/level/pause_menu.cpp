/*
 * Polls the keys each frame and opens or closes the pause window, stopping and restarting time
 * through PauseRestart. Open and Close both test isOpen first, so a repeated call does nothing.
 * The open state is the panel's own active flag, with no copy kept here that could disagree with
 * it.
 */
#include "game/level/pause_menu.h"

#include <utility>

#include "game/driving/cars.h"
#include "game/level/finish.h"
#include "game/level/loading.h"
#include "platform/input/input.h"

bool PauseMenu::isOpen() const {
  auto* p = panel.get();
  return p && p->activeSelf();
}

bool PauseMenu::LevelIsBeingDriven() {
  if (Finish::finish || Cars::dead) return false;
  if (engine::FindObjectOfType<Loading>()) return false;
  return engine::GameObject::FindWithTag("Car") != nullptr;
}

void PauseMenu::Open() {
  if (isOpen() || !LevelIsBeingDriven()) return;
  // The window is built before buttons is read, because build is what sets it; in the other order
  // the first pause would show the menu without stopping time.
  if (!panel.get() && build) std::exchange(build, nullptr)(*this);
  if (auto* b = buttons.get()) b->Pause();
  if (auto* p = panel.get()) p->SetActive(true);
}

void PauseMenu::Close() {
  if (!isOpen()) return;
  if (auto* b = buttons.get()) b->Resume();
  if (auto* p = panel.get()) p->SetActive(false);
}

void PauseMenu::Update() {
  if (auto* button = pauseButton.get()) {
    const bool driving = !Finish::finish && !Cars::dead;
    if (button->activeSelf() != driving) button->SetActive(driving);
  }
  // Esc, or a game controller's Start or Back.
  using engine::Input, engine::Key;
  if (!Input::GetKeyDown(Key::Escape) && !Input::GetKeyDown(Key::PadStart) && !Input::GetKeyDown(Key::PadBack)) return;
  if (isOpen()) {
    Close();
  } else {
    Open();
  }
}

void PauseMenu::OnApplicationPause(bool paused) {
  // Leaving the game mid-drive holds it, as a phone would.
  if (paused) Open();
}
