#include "game/menu/quit_prompt.h"

#include "platform/input/input.h"

bool QuitPrompt::isOpen() const {
  auto* d = dialog.get();
  return d && d->activeSelf();
}

void QuitPrompt::Ask() {
  if (auto* d = dialog.get()) d->SetActive(true);
}

void QuitPrompt::Yes() { engine::Engine::RequestQuit(); }

void QuitPrompt::No() {
  if (auto* d = dialog.get()) d->SetActive(false);
}

void QuitPrompt::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  if (auto* panel = closeFirst.get(); panel && panel->activeSelf() && !isOpen()) {
    panel->SetActive(false);
  } else if (isOpen()) {
    No();
  } else {
    Ask();
  }
}
