#include "game/menu/quit_prompt.h"

#include "game/level/loading.h"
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
  // A controller's Back is the phone's back button: the same way back as Esc.
  if (!engine::Input::GetKeyDown(engine::Key::Escape) && !engine::Input::GetKeyDown(engine::Key::PadBack)) return;
  if (isOpen()) {
    No();
    return;
  }
  for (auto it = others.rbegin(); it != others.rend(); ++it) {
    PadDialog* other = it->get();
    if (!other || !other->gameObject().activeInHierarchy()) continue;
    if (engine::Button* back = other->back.get(); back && back->IsInteractable()) back->onClick.Invoke();
    return;
  }
  // On the way into a level the overlay covers everything: a question now
  // would hide under it.
  if (engine::FindObjectOfType<Loading>()) return;
  Ask();
}
