#pragma once
// The game's one-shot sound player: short sounds by name from anywhere.
#include <string_view>

#include "platform/core/all.h"

class AudioManager : public engine::Component {
 public:
  static inline engine::Ref<AudioManager> instance;

  // Plays the named sound once; nothing when there is no player yet, sounds are
  // off, or the name is not one of the game's nine.
  static void Playshot(std::string_view name);
};
