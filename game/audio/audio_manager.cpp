#include "game/audio/audio_manager.h"

void AudioManager::Playshot(std::string_view name) {
  (void)name;
  if (!instance) return;
}
