#pragma once
// Objects that both the menu and the level scenes hold.
#include "platform/core/all.h"

// The game's one-shot sound player (a copy in a later scene removes itself).
engine::GameObject* BuildAudioManager();
// The scene's music: theme 0 is the menu, 1.. the stages.
engine::GameObject* BuildMusic(int theme);
// The loading overlay template: a full-screen cover with a bar and a spinner.
engine::ObjectTemplate LoadingOverlayTemplate();
// The scene's canvas, named "Canvas" (overlays are created under it).
engine::GameObject* BuildCanvas();
