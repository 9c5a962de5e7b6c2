#pragma once
// The four click sounds of the framework's button feedback, made by the
// game's synth like every other sound. A scene builder puts them into the
// framework audio manager's table under these names.
#include <array>
#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

inline constexpr std::array<std::string_view, 4> kClickSoundNames = {"Tok", "Pok", "Pueet", "Glenk"};

// One of kClickSoundNames (exact case), made once and shared; null, with a
// warning, for any other name.
std::shared_ptr<engine::AudioClip> ClickSound(std::string_view name);
