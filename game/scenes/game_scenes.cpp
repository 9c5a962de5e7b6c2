#include "game/scenes/game_scenes.h"

#include "game/state/wallet.h"
#include "platform/core/all.h"

void RegisterGameScenes() {
  engine::SceneManager::Register(0, "Menu", [] { engine::GameObject::Create("Canvas"); });
}

void BeginRun() { Wallet::LoadMirrors(); }
