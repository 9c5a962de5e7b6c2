// The procedural sounds: every name the sound player knows gives a real,
// audible clip, the loops wrap without a click, and generation is repeatable.
#include "game/art/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/art/art_disk_cache.h"
#include "game/art/sound_synth.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

namespace {

// The sum is kept in double so that adding many small squares loses little precision. An empty
// clip gives 0.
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
  // Guards the division below; a failure leaves only this helper, and the calling test goes on.
  ASSERT_GT(s.size(), 2u);
  double mean = 0;
  for (size_t i = 1; i < s.size(); ++i) mean += std::abs(s[i] - s[i - 1]);
  mean /= static_cast<double>(s.size() - 1);
  // The jump at the wrap may be four times the average step: with a mean step of 0.01 up to 0.04
  // passes. The floor of 0.001 keeps a very quiet clip from failing over a tiny difference.
  EXPECT_LE(std::abs(s.back() - s.front()), std::max(4 * mean, 1e-3)) << clip.name();
}

class GameSoundName : public ::testing::TestWithParam<std::string_view> {};

// The bounds keep a sound between 0.02 and 2 seconds, loud enough to hear and within full scale.
// The last sample must be close to zero, because a clip cut off at a high value ends with a click.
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

// Names are matched exactly, so another case, a trailing space or an empty name gives null.
// "Music" and "Engine" are refused as well, since the loops have functions of their own.
TEST(GameSounds, OnlyTheExactNamesExist) {
  engine::LogCapture log;
  for (std::string_view name : {"coin", "KLIK", "", "Coin ", "Music", "Engine"})
    EXPECT_EQ(GameSound(name), nullptr) << name;
  EXPECT_TRUE(log.ContainsText("no sound named 'coin'"));
}

// The Synthesize functions make a new clip, while the others return the one kept in memory. The
// samples are compared for exact equality, so generation may not depend on chance or on what was
// made before.
TEST(GameSounds, AreTheSameOnEveryGeneration) {
  for (std::string_view name : kGameSoundNames)
    EXPECT_EQ(SynthesizeGameSound(name)->data(), GameSound(name)->data()) << name;
  EXPECT_EQ(SynthesizeEngineLoop()->data(), EngineLoop()->data());
  EXPECT_EQ(SynthesizeMusicLoop(2)->data(), MusicLoop(2)->data());
}

// The inner loop starts after i, so each pair is compared once and no sound is compared with
// itself.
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
    // The same pointer shows that the loop is made once and then shared.
    EXPECT_EQ(MusicLoop(theme), clip);
    // Compares with the themes before it, which by the last round has covered each pair.
    for (const auto& other : themes) EXPECT_NE(other->data(), clip->data());
    themes.push_back(clip);
  }
}

// A theme number outside the range, above or below, gives the very clip of theme 0, and the log
// names the number.
TEST(GameSounds, AnUnknownThemePlaysTheMenuMusic) {
  engine::LogCapture log;
  EXPECT_EQ(MusicLoop(7), MusicLoop(0));
  EXPECT_EQ(MusicLoop(-1), MusicLoop(0));
  EXPECT_TRUE(log.ContainsText("no theme 7"));
}

// The sounds kept in the disk cache: a sound is read or made only when first
// needed, a stored one is used as stored, and a damaged or foreign one is made
// again and stored over.
class GameSoundsOnDisk : public ::testing::Test {
 protected:
  // Clips made by earlier tests in this process may still be in memory. They are dropped after the
  // disk cache is enabled, so the next request has to go through it.
  void SetUp() override {
    ArtDiskCache::Enable(dir.path() / "cache");
    ClearGameSoundCache();
  }
  // The disk cache is switched off before the memory is cleared, so later tests do not get clips
  // that came from this directory.
  void TearDown() override {
    ArtDiskCache::Disable();
    ClearGameSoundCache();
  }
  static std::vector<uint8_t> Payload(uint32_t rate, const std::string& name, const std::vector<float>& samples) {
    // Builds an entry by hand: 4 bytes of sample rate, 4 bytes of name length, the name, then the
    // samples as raw floats. "Music 1" with two samples takes 8 + 7 + 8 = 23 bytes.
    std::vector<uint8_t> out(8 + name.size() + samples.size() * sizeof(float));
    const auto length = static_cast<uint32_t>(name.size());
    std::memcpy(out.data(), &rate, 4);
    std::memcpy(out.data() + 4, &length, 4);
    std::memcpy(out.data() + 8, name.data(), name.size());
    // An empty vector may hand out a null pointer, which memcpy does not allow even for zero
    // bytes.
    if (!samples.empty()) std::memcpy(out.data() + 8 + name.size(), samples.data(), samples.size() * sizeof(float));
    return out;
  }
  test::TempDir dir;
};

// GameSound returns a clip with its name but no samples yet. The first call of data() fills it and
// writes the entry, so the order of the checks matters: made() and the missing file must be looked
// at before data() is called.
TEST_F(GameSoundsOnDisk, ASoundIsMadeWhenFirstNeededThenReadBackAsStored) {
  const auto synthesized = SynthesizeGameSound("Buy")->data();
  const auto path = ArtDiskCache::PathOf("sound", "Buy");
  auto clip = GameSound("Buy");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Buy");
  EXPECT_FALSE(clip->made());
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is read or made before the sound is needed";
  EXPECT_EQ(clip->data(), synthesized);
  EXPECT_TRUE(std::filesystem::exists(path));

  // With the memory empty, the same samples have to come through the disk cache.
  ClearGameSoundCache();
  EXPECT_EQ(GameSound("Buy")->data(), synthesized);

  // What the cache holds is what plays (so it is read, not made again).
  const std::vector<float> stored{0.25f, -0.5f, 0.75f};
  // These three samples differ from the synthesized sound, so getting them back proves that the
  // entry was read.
  ArtDiskCache::Store("sound", "Buy", Payload(SoundSynth::kRate, "Buy", stored));
  ClearGameSoundCache();
  EXPECT_EQ(GameSound("Buy")->data(), stored);
}

// Each case leaves one bad entry on disk, clears the memory and asks for the sound. The result
// must equal the synthesized loop, and the bad entry must have been replaced.
TEST_F(GameSoundsOnDisk, ADamagedOrForeignStoredSoundIsMadeAgainAndStoredOver) {
  const auto synthesized = SynthesizeMusicLoop(1)->data();
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;  // stored as an entry that checks out; empty: a good entry damaged
  };
  const float nan = std::nanf("");
  const std::vector<uint8_t> good = Payload(SoundSynth::kRate, "Music 1", {0.1f, 0.2f});
  // Each spoiling works on its own copy, so good stays intact for the next one. Setting p[4] makes
  // the name length at least 255 where it was 7, far beyond the 23 bytes of the entry. Dropping
  // one byte leaves 7 bytes of samples, which is no whole number of floats.
  auto spoilt = [&good](auto spoil) {
    std::vector<uint8_t> p = good;
    spoil(p);
    return p;
  };
  const Case cases[] = {
      {"a byte of the file flipped", {}},
      {"another sample rate", Payload(SoundSynth::kRate * 2, "Music 1", {0.1f, 0.2f})},
      {"a name longer than the entry", spoilt([](std::vector<uint8_t>& p) { p[4] = 0xff; })},
      {"samples cut mid-value", spoilt([](std::vector<uint8_t>& p) { p.pop_back(); })},
      {"no samples", Payload(SoundSynth::kRate, "Music 1", {})},
      {"a sample that is not a number", Payload(SoundSynth::kRate, "Music 1", {0.1f, nan})},
      {"a sample out of range", Payload(SoundSynth::kRate, "Music 1", {0.1f, 1.5f})},
      {"another sound's name", Payload(SoundSynth::kRate, "Music 2", {0.1f, 0.2f})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = ArtDiskCache::PathOf("sound", "Music 1");
    // Only the first case has no payload. It changes the file itself, so the entry no longer
    // checks out; the other cases go through Store and can be refused only for their content.
    if (c.payload.empty()) {
      ClearGameSoundCache();
      ASSERT_EQ(MusicLoop(1)->data(), synthesized);  // stores a good entry
      std::ifstream in(path, std::ios::binary);
      std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      in.close();
      // Makes sure that a full entry was written, so that the middle byte lies among the samples
      // and not in the header.
      ASSERT_GT(bytes.size(), 1000u);
      bytes[bytes.size() / 2] ^= 0x40;
      std::ofstream(path, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    } else {
      ArtDiskCache::Store("sound", "Music 1", c.payload);
    }
    ClearGameSoundCache();
    EXPECT_EQ(MusicLoop(1)->data(), synthesized);
    // Mended: the entry now holds the sound as made.
    const auto mended = ArtDiskCache::Load("sound", "Music 1");
    ASSERT_TRUE(mended);
    // 8 bytes of rate and name length, 7 for the name "Music 1", then the full set of samples. The
    // two-sample entries stored above would be far shorter.
    EXPECT_EQ(mended->size(), 8 + 7 + synthesized.size() * sizeof(float));
  }
}

}  // namespace
