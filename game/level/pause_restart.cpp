/*
 * Pauses through the global time scale; Restart and Exit put it back to 1 before loading, so the
 * next scene does not start frozen.
 */
#include "game/level/pause_restart.h"

void PauseRestart::Pause() { engine::Time::timeScale = 0; }

void PauseRestart::Resume() { engine::Time::timeScale = 1; }

void PauseRestart::Restart() {
  engine::Time::timeScale = 1;
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

void PauseRestart::Exit() {
  engine::Time::timeScale = 1;
  engine::SceneManager::LoadScene(0);
}
