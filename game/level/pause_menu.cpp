#include "game/level/pause_menu.h"

#include "game/driving/cars.h"
#include "game/level/finish.h"
#include "platform/input/input.h"

bool PauseMenu::isOpen() const {
  auto* p = panel.get();
  return p && p->activeSelf();
}

void PauseMenu::Open() {
  if (isOpen()) return;
  if (auto* b = buttons.get()) b->Pause();
  if (auto* p = panel.get()) p->SetActive(true);
}

void PauseMenu::Close() {
  if (!isOpen()) return;
  if (auto* b = buttons.get()) b->Resume();
  if (auto* p = panel.get()) p->SetActive(false);
}

void PauseMenu::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  if (isOpen()) {
    Close();
  } else {
    Open();
  }
}

void PauseMenu::OnApplicationPause(bool paused) {
  // Leaving the game mid-drive holds it, as a phone would; the results panel
  // has nothing left to hold.
  if (paused && !Finish::finish && !Cars::dead) Open();
}
