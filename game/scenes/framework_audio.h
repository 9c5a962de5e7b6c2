#pragma once
// The framework's named-sound manager as the game sets it up: a mixer of its
// own with a music and an effects group, the four click sounds and the
// game's nine one-shot sounds as effects, and two music loops.
#include "platform/core/all.h"

engine::GameObject* BuildFrameworkAudio();
