// The framework buttons' click sounds: four short audible clips, made once,
// each its own sound, and nothing for any other name.
#include "game/art/click_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace {

// Clips already made are kept in a list, so every later name is compared with those before it as
// well as checked for its own length and loudness.
TEST(ClickSounds, EachNameIsAShortAudibleClipOfItsOwn) {
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  for (std::string_view name : kClickSoundNames) {
    SCOPED_TRACE(std::string(name));
    auto clip = ClickSound(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 1.0f);
    float peak = 0;
    for (float x : clip->data()) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.4f);
    EXPECT_LT(std::abs(clip->data().back()), 0.01f) << "ends without a click of its own";
    // Comparing the pointers checks identity: a second call must hand back the same clip object,
    // not an equal copy.
    EXPECT_EQ(ClickSound(name), clip) << "made once";
    for (const auto& other : clips) EXPECT_NE(other->data(), clip->data());
    clips.push_back(clip);
  }
}

TEST(ClickSounds, OtherNamesGiveNothing) {
  engine::LogCapture log;
  // Wrong case, a trailing space and an empty string are included, so a lookup that trims or folds
  // case would fail here.
  for (std::string_view name : {"tok", "POK", "", "Klik", "Glenk "}) EXPECT_EQ(ClickSound(name), nullptr) << name;
  EXPECT_TRUE(log.ContainsText("no click sound named 'tok'"));
}

}  // namespace
