#pragma once
// The menu's play/continue button: starts the level after the last one the
// player moved on from, through the loading overlay.
#include "platform/core/all.h"

class StartGames : public engine::Component {
 public:
  engine::ObjectTemplate loadingTemplate;
  static inline engine::RunValue<bool> Onloded{false};

  void PlayGame();
  static void OnEndLoading();
  // The scene play/continue leads to: "Star Game" + 1.
  static int ContinueScene();

 protected:
  void Start() override;
};
