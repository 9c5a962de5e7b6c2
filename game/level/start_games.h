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
  void OnDestroy() override;

 private:
  // The first menu of a run starts before the configuration has loaded, so
  // before there is a manager to ask: the load is asked at the end of loading.
  void LoadWhenConfigured();
};
