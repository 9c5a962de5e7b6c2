// The procedural sounds: every name the sound player knows gives a real,
// audible clip, the loops wrap without a click, and generation is repeatable.
#include "game/art/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace {

double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}

// The jump from the last sample back to the first must look like any other
// step of the clip, not like a click.
void ExpectSeamless(const engine::AudioClip& clip) {
  const auto& s = clip.data();
  ASSERT_GT(s.size(), 2u);
  double mean = 0;
  for (size_t i = 1; i < s.size(); ++i) mean += std::abs(s[i] - s[i - 1]);
  mean /= static_cast<double>(s.size() - 1);
  EXPECT_LE(std::abs(s.back() - s.front()), std::max(4 * mean, 1e-3)) << clip.name();
}

class GameSoundName : public ::testing::TestWithParam<std::string_view> {};

TEST_P(GameSoundName, IsAShortAudibleClipThatEndsInSilence) {
  auto clip = GameSound(GetParam());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), GetParam());
  EXPECT_GT(clip->length(), 0.02f);
  EXPECT_LT(clip->length(), 2.0f);
  EXPECT_GT(Rms(clip->data()), 0.02);
  EXPECT_GT(Peak(clip->data()), 0.4f);
  EXPECT_LE(Peak(clip->data()), 1.0f);
  EXPECT_LT(std::abs(clip->data().back()), 0.01f);
  EXPECT_EQ(GameSound(GetParam()), clip);  // made once
}

INSTANTIATE_TEST_SUITE_P(All, GameSoundName, ::testing::ValuesIn(kGameSoundNames),
                         [](const auto& info) { return std::string(info.param); });

TEST(GameSounds, OnlyTheExactNamesExist) {
  engine::LogCapture log;
  for (std::string_view name : {"coin", "KLIK", "", "Coin ", "Music", "Engine"})
    EXPECT_EQ(GameSound(name), nullptr) << name;
  EXPECT_TRUE(log.ContainsText("no sound named 'coin'"));
}

TEST(GameSounds, AreTheSameOnEveryGeneration) {
  for (std::string_view name : kGameSoundNames)
    EXPECT_EQ(SynthesizeGameSound(name)->data(), GameSound(name)->data()) << name;
  EXPECT_EQ(SynthesizeEngineLoop()->data(), EngineLoop()->data());
  EXPECT_EQ(SynthesizeMusicLoop(2)->data(), MusicLoop(2)->data());
}

TEST(GameSounds, SoundsDifferFromEachOther) {
  for (size_t i = 0; i < kGameSoundNames.size(); ++i)
    for (size_t j = i + 1; j < kGameSoundNames.size(); ++j)
      EXPECT_NE(GameSound(kGameSoundNames[i])->data(), GameSound(kGameSoundNames[j])->data());
}

TEST(GameSounds, EngineLoopWrapsWithoutAClick) {
  auto clip = EngineLoop();
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(Rms(clip->data()), 0.1);
  EXPECT_LE(Peak(clip->data()), 1.0f);
  ExpectSeamless(*clip);
}

TEST(GameSounds, EveryMusicThemeIsAFewSecondsOfSeamlessLoop) {
  std::vector<std::shared_ptr<engine::AudioClip>> themes;
  for (int theme = 0; theme < kMusicThemes; ++theme) {
    auto clip = MusicLoop(theme);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 2.0f);
    EXPECT_LT(clip->length(), 8.0f);
    EXPECT_GT(Rms(clip->data()), 0.05);
    EXPECT_LE(Peak(clip->data()), 1.0f);
    ExpectSeamless(*clip);
    EXPECT_EQ(MusicLoop(theme), clip);
    for (const auto& other : themes) EXPECT_NE(other->data(), clip->data());
    themes.push_back(clip);
  }
}

TEST(GameSounds, AnUnknownThemePlaysTheMenuMusic) {
  engine::LogCapture log;
  EXPECT_EQ(MusicLoop(7), MusicLoop(0));
  EXPECT_EQ(MusicLoop(-1), MusicLoop(0));
  EXPECT_TRUE(log.ContainsText("no theme 7"));
}

}  // namespace
