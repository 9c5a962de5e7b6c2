#pragma once
// The game's sounds, made in code (there are no sound files): the nine
// one-shot names of the sound player, the vehicle's engine loop and the
// background music loops. Each clip is handed out at once but reads or
// generates its samples when they are first needed (when it first plays),
// once, and is shared after that; the whole set takes a few milliseconds.
// Main thread (a clip's samples are made on the thread that first asks).
#include <array>
#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

inline constexpr std::array<std::string_view, 9> kGameSoundNames = {"Klik", "Buy",  "Beep",    "Star",    "Coin",
                                                                    "Gems", "Fuel", "Warning", "Fracture"};
inline constexpr int kMusicThemes = 4;  // 0 = menu, 1..3 = the three stages

// One of kGameSoundNames (exact, case-sensitive); null, with a warning, for
// any other name.
std::shared_ptr<engine::AudioClip> GameSound(std::string_view name);
// A seamless engine rumble; the vehicle raises its pitch with speed.
std::shared_ptr<engine::AudioClip> EngineLoop();
// A few seconds of seamless background music. A theme outside
// [0, kMusicThemes) logs a warning and gives the menu's.
std::shared_ptr<engine::AudioClip> MusicLoop(int theme);

// Forgets the sounds made so far: the next ask makes a new clip, read from the
// disk cache or synthesized again (tests).
void ClearGameSoundCache();

// The same sounds made afresh on every call, without the cache.
std::shared_ptr<engine::AudioClip> SynthesizeGameSound(std::string_view name);
std::shared_ptr<engine::AudioClip> SynthesizeEngineLoop();
std::shared_ptr<engine::AudioClip> SynthesizeMusicLoop(int theme);
