// Mixer assets: groups, their decibel volumes through the chain up to Master,
// and the exposed parameters a settings panel drives.
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/decibels.h"
#include "tests/platform/audio/audio_test_util.h"
#include "tests/support/headless.h"

using namespace engine;
using audiotest::Render;
using audiotest::Rms;
using audiotest::Tone;

namespace {

// The handles live in the fixture, so a test can drop them one by one to see who owns the asset;
// each test gets a fresh set.
class AudioMixerTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    // The render helper turns seconds into frames at this rate, so 0.05 s is 2400 frames, or 4800
    // interleaved samples.
    Mixer::Get().SetSampleRate(48000);
    StartScene([] {});
    mixer = AudioMixer::Create("Main");
    music = mixer->AddGroup("Music");
    sfx = mixer->AddGroup("Sfx");
    mixer->ExposeParameter("Music Volume", music);
    mixer->ExposeParameter("Sfx Volume", sfx);
  }
  // The level of a one-second tone played through `group`.
  static double Level(const std::shared_ptr<AudioMixerGroup>& group) {
    // Each call plays a new source from its start and hears the same 0.05 s, 22 whole cycles of
    // 440 Hz, so the results of two calls can be compared directly.
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->SetClip(Tone("tone", 1.0f));
    s->SetOutputAudioMixerGroup(group);
    s->Play();
    const double rms = Rms(Render(0.05));
    // Most of the one-second tone is still to come; left alive, it would be mixed into the next
    // call's measurement.
    Destroy(&s->gameObject());
    Frames(1);
    return rms;
  }
  std::shared_ptr<AudioMixer> mixer;
  std::shared_ptr<AudioMixerGroup> music, sfx;
};

TEST_F(AudioMixerTest, ExposedParametersSetGetAndClear) {
  // Starts away from the expected 0, so the check below proves that GetFloat wrote it.
  float dB = 1;
  EXPECT_TRUE(mixer->GetFloat("Music Volume", dB));
  EXPECT_FLOAT_EQ(dB, 0.0f);
  EXPECT_TRUE(mixer->SetFloat("Music Volume", -12.5f));
  EXPECT_TRUE(mixer->GetFloat("Music Volume", dB));
  EXPECT_FLOAT_EQ(dB, -12.5f);
  EXPECT_FLOAT_EQ(music->volume(), -12.5f);
  EXPECT_FLOAT_EQ(sfx->volume(), 0.0f);

  // A finite value below the floor is accepted and clamped, while NaN is refused in the next test.
  EXPECT_TRUE(mixer->SetFloat("Music Volume", -500.0f));
  mixer->GetFloat("Music Volume", dB);
  EXPECT_FLOAT_EQ(dB, kSilenceDecibels);

  // Once cleared, the parameter reads the volume set directly on the group, -3, and not an earlier
  // SetFloat value.
  music->SetVolume(-3.0f);
  EXPECT_TRUE(mixer->ClearFloat("Music Volume"));
  mixer->GetFloat("Music Volume", dB);
  EXPECT_FLOAT_EQ(dB, -3.0f);
}

TEST_F(AudioMixerTest, UnknownNamesAndBadValuesAreRefused) {
  float dB = 7;
  EXPECT_FALSE(mixer->SetFloat("music volume", -6.0f));  // names are exact
  EXPECT_FALSE(mixer->GetFloat("Nope", dB));
  EXPECT_FLOAT_EQ(dB, 7.0f);
  EXPECT_FALSE(mixer->ClearFloat("Nope"));
  EXPECT_FALSE(mixer->SetFloat("Music Volume", std::nanf("")));
  LogCapture log;
  EXPECT_FALSE(mixer->ExposeParameter("Music Volume", sfx));
  EXPECT_FALSE(mixer->ExposeParameter("", sfx));
  // Neither exposing nor parenting may cross assets, so a chain stays within one mixer; AddGroup
  // reports the refusal with null.
  auto other = AudioMixer::Create("Other");
  EXPECT_FALSE(mixer->ExposeParameter("Foreign", other->master()));
  EXPECT_EQ(mixer->AddGroup("Stray", other->master()), nullptr);
}

TEST_F(AudioMixerTest, GroupVolumesMultiplyUpTheChain) {
  const double unity = Level(music);
  EXPECT_NEAR(Level(nullptr), unity, 1e-6);
  // -6.0206 dB is a gain of 10^(-6.0206/20) = 0.5. With Master lowered by the same amount, Music
  // gets 0.5 * 0.5 = 0.25 and Sfx, which has only Master above it, 0.5.
  mixer->SetFloat("Music Volume", -6.0206f);
  EXPECT_NEAR(Level(music), unity / 2, 0.002);
  EXPECT_NEAR(Level(sfx), unity, 0.002);
  mixer->master()->SetVolume(-6.0206f);
  EXPECT_NEAR(Level(music), unity / 4, 0.002);
  EXPECT_NEAR(Level(sfx), unity / 2, 0.002);
  // The floor has to be a true zero: a gain of 0.0001 would leave about 0.354 / 4 * 0.0001 = 9e-6,
  // above kSilent.
  auto quiet = mixer->AddGroup("Quiet", music, -80.0f);
  EXPECT_LT(Level(quiet), audiotest::kSilent);
}

TEST_F(AudioMixerTest, VolumeChangesReachPlayingSourcesAndGroupsCanBeSwapped) {
  auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  s->SetClip(Tone("tone", 2.0f));
  s->SetOutputAudioMixerGroup(music);
  s->Play();
  const double before = Rms(Render(0.05));
  mixer->SetFloat("Music Volume", -80.0f);
  EXPECT_LT(Rms(Render(0.05), 2 * Voice::kRampFrames), audiotest::kSilent);
  s->SetOutputAudioMixerGroup(sfx);
  EXPECT_NEAR(Rms(Render(0.05), 2 * Voice::kRampFrames), before, 0.002);
}

TEST_F(AudioMixerTest, AGroupKnowsItsMixerAndKeepsItAlive) {
  EXPECT_EQ(music->audioMixer(), mixer.get());
  EXPECT_EQ(music->parent(), mixer->master().get());
  EXPECT_EQ(mixer->master()->parent(), nullptr);
  EXPECT_EQ(mixer->FindGroup("Sfx"), sfx);
  EXPECT_EQ(mixer->FindGroup("None"), nullptr);
  // Master counts as a group beside Music and Sfx.
  EXPECT_EQ(mixer->groups().size(), 3u);

  std::weak_ptr<AudioMixer> weak = mixer;
  mixer.reset();
  sfx.reset();
  ASSERT_FALSE(weak.expired());
  EXPECT_TRUE(music->audioMixer()->SetFloat("Music Volume", -80.0f));
  EXPECT_LT(Level(music), audiotest::kSilent);
  // Level has destroyed its source, so this is the last handle. The asset's own list of groups
  // must not keep it alive, or the two would hold each other forever.
  music.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(AudioMixerTest, AMixerDestroyedGivesItsBusesBack) {
  // Each pass drops its mixer and groups at the closing brace; if their buses were not returned,
  // the pool would run out well before the end.
  for (int i = 0; i < 3 * Mixer::kMaxBuses; ++i) {
    auto m = AudioMixer::Create("Scene mixer");
    m->AddGroup("Music");
  }
  auto fresh = AudioMixer::Create("Last");
  EXPECT_GE(fresh->AddGroup("Music")->bus(), 0);
}

// The two directions meet at the floor: -80 dB becomes exactly 0, and 0 becomes the floor, not
// minus infinity. NaN counts as silence.
TEST(Decibels, ConvertBothWays) {
  EXPECT_FLOAT_EQ(DecibelsToLinear(0.0f), 1.0f);
  EXPECT_NEAR(DecibelsToLinear(-6.0206f), 0.5f, 1e-4);
  EXPECT_EQ(DecibelsToLinear(-80.0f), 0.0f);
  EXPECT_EQ(DecibelsToLinear(std::nanf("")), 0.0f);
  EXPECT_NEAR(LinearToDecibels(0.0001f), -80.0f, 1e-3);
  EXPECT_FLOAT_EQ(LinearToDecibels(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(LinearToDecibels(0.0f), kSilenceDecibels);
}

}  // namespace
