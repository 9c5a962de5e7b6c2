// What a source sounds like, heard through the mixer rendered on demand.
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "tests/platform/audio/audio_test_util.h"
#include "tests/support/headless.h"

using namespace engine;
using audiotest::Render;
using audiotest::Rms;
using audiotest::Tone;

namespace {

class AudioSourceTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    Mixer::Get().SetSampleRate(48000);
    StartScene([] {});
  }

  // The clip goes in after the component is added, and nothing sounds until a test calls Play. A
  // null clip is fine for a source that only fires one-shots.
  static AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, Vector3 at = {}) {
    auto* go = GameObject::Create("Speaker");
    go->transform().SetPosition(at);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
  }
  // Counts the main clip's voice and the one-shots together, since both carry the source's id.
  static int Voices(const AudioSource& s) { return Mixer::Get().ActiveVoices(s.instanceId()); }
};

// A sine with peak 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. The 0.1 s heard holds 44 whole
// cycles, so no partial cycle skews the figure.
TEST_F(AudioSourceTest, PlayingClipIsHeardAtItsLevel) {
  auto* s = MakeSource(Tone("tone", 1.0f));
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // A 0.5 sine on both channels.
  EXPECT_NEAR(Rms(Render(0.1)), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_EQ(Mixer::Get().VoicesStarted("tone"), 1);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndAClipWithoutLoopEnds) {
  auto* looping = MakeSource(Tone("short", 0.1f));
  looping->SetLoop(true);
  looping->Play();
  auto out = Render(0.5);
  EXPECT_TRUE(looping->isPlaying());
  // The last 4800 samples are 2400 stereo frames, the final 0.05 s, when the 0.1 s clip is on its
  // fifth pass.
  EXPECT_GT(Rms(out, out.size() - 4800), 0.3);

  // Clearing the loop lets the current pass play out instead of cutting it. At most 0.1 s is left,
  // so the second half of the next 0.2 s must be silent.
  looping->SetLoop(false);
  out = Render(0.2);
  EXPECT_FALSE(looping->isPlaying());
  EXPECT_LT(Rms(out, out.size() / 2), audiotest::kSilent);
  EXPECT_EQ(Voices(*looping), 0);
}

struct SilenceCase {
  const char* name;
  std::function<void(AudioSource&)> apply;
};

// GoogleTest finds this by name and prints the case with it; without it a failure would show the
// struct's raw bytes.
void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

class SilentSource : public AudioSourceTest, public ::testing::WithParamInterface<SilenceCase> {};

// Every case must silence both the main clip and a one-shot without ending the main voice, so the
// source still counts as playing.
TEST_P(SilentSource, RendersSilenceWhileStillPlaying) {
  auto mixer = AudioMixer::Create("Main");
  auto music = mixer->AddGroup("Music");
  ASSERT_TRUE(mixer->ExposeParameter("MusicVolume", music));
  auto* s = MakeSource(Tone("tone", 1.0f));
  s->SetOutputAudioMixerGroup(music);
  // Runs after the group is assigned, because one case reaches the mixer through the source, and
  // before Play, so the very first sample must already be silent and no ramp is skipped.
  GetParam().apply(*s);
  s->Play();
  s->PlayOneShot(Tone("shot", 1.0f));
  EXPECT_LT(Rms(Render(0.2)), audiotest::kSilent);
  EXPECT_TRUE(s->isPlaying());
}

// A negative volume gives silence, not an inverted wave, and a negative pitch holds the place like
// zero, not playing backwards. The case names become test name suffixes, so they must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SilentSource,
                         ::testing::Values(SilenceCase{"Muted", [](AudioSource& s) { s.SetMute(true); }},
                                           SilenceCase{"VolumeZero", [](AudioSource& s) { s.SetVolume(0.0f); }},
                                           SilenceCase{"NegativeVolume", [](AudioSource& s) { s.SetVolume(-3.0f); }},
                                           SilenceCase{"PitchZeroHolds", [](AudioSource& s) { s.SetPitch(0.0f); }},
                                           SilenceCase{"NegativePitchHolds", [](AudioSource& s) { s.SetPitch(-1.0f); }},
                                           SilenceCase{"GroupAtMinus80Db",
                                                       [](AudioSource& s) {
                                                         // The parameter name must match the one the test
                                                         // body exposes; SetFloat refuses an unknown name,
                                                         // and the tone would then be heard.
                                                         s.outputAudioMixerGroup()->audioMixer()->SetFloat(
                                                             "MusicVolume", -80.0f);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, OneShotsInTheSameFrameOverlap) {
  auto clip = Tone("coin", 0.5f, 48000, 440.0f, 0.25f);  // two fit under the limiter
  auto* single = MakeSource(nullptr);
  single->PlayOneShot(clip);
  const double one = Rms(Render(0.1));
  // Silences the first source, so that the later measurement holds only the pair.
  single->Stop();

  auto* s = MakeSource(nullptr);
  // Clears the start counts as well; otherwise the first coin would make the count below 3.
  Mixer::Get().Reset();
  s->PlayOneShot(clip);
  // Both shots start on the same frame and so run in phase: their amplitudes add to 0.5 and the
  // RMS doubles from about 0.177 to 0.354.
  s->PlayOneShot(clip);
  EXPECT_EQ(Mixer::Get().VoicesStarted("coin"), 2);
  EXPECT_EQ(Voices(*s), 2);
  EXPECT_NEAR(Rms(Render(0.1)), 2 * one, 0.02);
  EXPECT_FALSE(s->isPlaying());  // one-shots are not the source's own clip
}

TEST_F(AudioSourceTest, OneShotsOverlapTheMainClipAndSurviveAClipChange) {
  auto* s = MakeSource(Tone("music", 2.0f));
  s->SetLoop(true);
  s->Play();
  s->PlayOneShot(Tone("shot", 1.0f));
  // Changing the clip ends only the main voice, even a looping one; the one voice left is the
  // shot, which alone gives the level of about 0.354 heard below.
  s->SetClip(Tone("other", 1.0f));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Voices(*s), 1);
  EXPECT_GT(Rms(Render(0.1)), 0.3);
  s->Play();  // the new clip starts, the one-shot plays on
  EXPECT_EQ(Voices(*s), 2);
}

// The expected time is one second divided by the effective pitch; the clip's own rate must not
// alter it.
struct DurationCase {
  const char* name;
  float pitch;
  int clipRate;
  double seconds;  // how long a one-second clip plays
};

void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.name; }

class PlayDuration : public AudioSourceTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(PlayDuration, FollowsPitchAndClipRate) {
  const auto& c = GetParam();
  auto* s = MakeSource(Tone("tone", 1.0f, c.clipRate));
  s->SetPitch(c.pitch);
  s->Play();
  // Looks 20 ms either side of the expected end: at double pitch the clip must still play at 0.48
  // s and be over by 0.52 s.
  Render(c.seconds - 0.02);
  EXPECT_TRUE(s->isPlaying());
  Render(0.04);
  EXPECT_FALSE(s->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayDuration,
                         ::testing::Values(DurationCase{"Normal", 1.0f, 48000, 1.0},
                                           DurationCase{"Double", 2.0f, 48000, 0.5},
                                           DurationCase{"Half", 0.5f, 48000, 2.0},
                                           DurationCase{"ClipAt22050", 1.0f, 22050, 1.0},
                                           DurationCase{"DoubleAt22050", 2.0f, 22050, 0.5},
                                           DurationCase{"CappedAt3", 10.0f, 48000, 1.0 / 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, ResamplingKeepsTheToneAndPitchRaisesIt) {
  auto* s = MakeSource(Tone("a", 2.0f, 22050, 441.0f));
  s->Play();
  EXPECT_NEAR(audiotest::Crossings(Render(1.0)), 441, 2);
  s->Stop();
  // At pitch 2 the 441 Hz tone becomes 882 Hz, so half a second holds the same 441 crossings as
  // the full second before.
  s->SetPitch(2.0f);
  s->Play();
  EXPECT_NEAR(audiotest::Crossings(Render(0.5)), 441, 2);
}

TEST_F(AudioSourceTest, ChangesWhilePlayingReachTheNextSamples) {
  auto* s = MakeSource(Tone("tone", 2.0f));
  s->Play();
  const double full = Rms(Render(0.05));
  s->SetVolume(0.25f);
  auto out = Render(0.05);
  // Past the short anti-click ramp the new level holds.
  EXPECT_NEAR(Rms(out, 2 * Voice::kRampFrames), full * 0.25, 0.005);
  // Muting silences the voice but does not stop it, so the later checks hear the same voice go on
  // without another Play.
  s->SetMute(true);
  out = Render(0.05);
  EXPECT_LT(Rms(out, 2 * Voice::kRampFrames), audiotest::kSilent);
  s->SetMute(false);
  s->SetVolume(1.0f);
  // 880 Hz over half a second gives 440 crossings. The clip has used 0.15 s so far and this takes
  // 1 s more, well inside its 2 s.
  s->SetPitch(2.0f);
  EXPECT_NEAR(audiotest::Crossings(Render(0.5)), 440, 2);
}

TEST_F(AudioSourceTest, PitchZeroHoldsThePlaceAndResumes) {
  auto* s = MakeSource(Tone("tone", 1.0f));
  s->Play();
  Render(0.25);
  s->SetPitch(0.0f);
  // Measured from the first sample, with the fade down included, hence a looser limit than
  // kSilent.
  EXPECT_LT(Rms(Render(0.5)), 0.02);
  EXPECT_NEAR(s->time(), 0.25f, 0.002f);
  // 0.75 s of the clip is left: still playing after 0.7 s more, finished after 0.8 s.
  s->SetPitch(1.0f);
  Render(0.7);
  EXPECT_TRUE(s->isPlaying());
  Render(0.1);
  EXPECT_FALSE(s->isPlaying());
}

struct StopCase {
  const char* name;
  std::function<void(AudioSource&)> stop;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StoppedSource : public AudioSourceTest, public ::testing::WithParamInterface<StopCase> {};

// Unlike a clip change, each of these ways to stop takes the one-shots along with the looping main
// clip.
TEST_P(StoppedSource, SilencesEveryVoice) {
  auto* s = MakeSource(Tone("tone", 2.0f));
  // Taken up front because some cases destroy the source, and the pointer must not be used after
  // the frame below.
  const uint64_t id = s->instanceId();
  s->SetLoop(true);
  s->Play();
  s->PlayOneShot(Tone("shot", 2.0f));
  ASSERT_EQ(Mixer::Get().ActiveVoices(id), 2);
  GetParam().stop(*s);
  // Destruction takes effect with the frame, so the voices are counted only after it.
  Frames(1);
  EXPECT_EQ(Mixer::Get().ActiveVoices(id), 0);
  EXPECT_LT(Rms(Render(0.1)), audiotest::kSilent);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppedSource,
                         ::testing::Values(StopCase{"Stop", [](AudioSource& s) { s.Stop(); }},
                                           StopCase{"DestroyObject", [](AudioSource& s) { Destroy(&s.gameObject()); }},
                                           StopCase{"DestroyComponent", [](AudioSource& s) { Destroy(&s); }},
                                           StopCase{"Deactivate",
                                                    [](AudioSource& s) { s.gameObject().SetActive(false); }},
                                           StopCase{"DeactivateParent",
                                                    [](AudioSource& s) {
                                                      auto* parent = GameObject::Create("Parent");
                                                      s.transform().SetParent(&parent->transform());
                                                      parent->SetActive(false);
                                                    }},
                                           StopCase{"Disable", [](AudioSource& s) { s.SetEnabled(false); }},
                                           StopCase{"ResetRun", [](AudioSource&) { engine::ResetRun(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheSceneAndOnEveryActivation) {
  auto clip = Tone("music", 5.0f);
  AudioSource* s = nullptr;
  // The clip and loop are set inside the scene's setup, so they are in place when the source wakes
  // and starts by itself; no test code calls Play here.
  StartScene([&] {
    s = GameObject::Create("Music")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
  });
  EXPECT_TRUE(s->isPlaying());
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->gameObject().SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  // Reactivation starts a second voice from scratch instead of resuming the first, so the count is
  // 2.
  EXPECT_EQ(Mixer::Get().VoicesStarted("music"), 2);

  s->SetPlayOnAwake(false);
  s->gameObject().SetActive(false);
  s->gameObject().SetActive(true);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlay) {
  auto* s = MakeSource(Tone("tone", 1.0f));
  s->SetEnabled(false);
  LogCapture log;
  s->Play();
  s->PlayOneShot(Tone("shot", 1.0f));
  // The total covers both calls: neither the main clip nor the one-shot got a voice.
  EXPECT_EQ(Mixer::Get().VoicesStartedTotal(), 0);
  EXPECT_TRUE(log.ContainsText("disabled source"));
}

TEST_F(AudioSourceTest, AStoppedGameClockKeepsAudioUnlessTheSourceAsks) {
  auto* plain = MakeSource(Tone("plain", 2.0f));
  auto* held = MakeSource(Tone("held", 2.0f));
  // Only this source opts in to following the game clock; the other keeps its default and plays on
  // at time scale 0.
  held->SetPauseWithTimeScale(true);
  plain->Play();
  held->Play();
  Time::timeScale = 0.0f;
  Frames(1);
  // Muting the plain source leaves the held one as the only possible sound, while the plain one's
  // time still moves on.
  plain->SetMute(true);
  auto out = Render(0.1);
  EXPECT_LT(Rms(out, 2 * Voice::kRampFrames), audiotest::kSilent);
  // Held by the clock, the source still reports that it is playing, unlike one stopped with Pause.
  EXPECT_TRUE(held->isPlaying());
  EXPECT_NEAR(plain->time(), 0.1f, 0.01f);
  EXPECT_NEAR(held->time(), 0.0f, 0.01f);

  Time::timeScale = 1.0f;
  Frames(1);
  // The plain source is still muted, so this sound can only come from the held one.
  EXPECT_GT(Rms(Render(0.1)), 0.3);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseResumes) {
  auto* s = MakeSource(Tone("tone", 1.0f));
  s->Play();
  Render(0.3);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // The first 2 * kRampFrames samples, two per stereo frame, are skipped because the level is
  // still fading there.
  EXPECT_LT(Rms(Render(0.5), 2 * Voice::kRampFrames), audiotest::kSilent);
  EXPECT_NEAR(s->time(), 0.3f, 0.01f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // Resuming at 0.3 s, this reaches 0.95 s, just short of the end; the next 0.1 s passes it.
  Render(0.65);
  EXPECT_TRUE(s->isPlaying());
  Render(0.1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, TimeSetWhileStoppedIsWhereThePlayStarts) {
  auto* s = MakeSource(Tone("tone", 1.0f));
  s->SetTime(0.8f);
  EXPECT_FLOAT_EQ(s->time(), 0.8f);
  s->Play();
  // From 0.8 s this reaches 0.95 s; had the play begun at zero, the source would still be playing
  // after the 0.1 s that follows.
  Render(0.15);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.95f, 0.005f);
  Render(0.1);
  EXPECT_FALSE(s->isPlaying());
  s->SetTime(99.0f);  // clamped to the clip
  EXPECT_FLOAT_EQ(s->time(), 1.0f);
}

class SpatialTest : public AudioSourceTest {
 protected:
  void SetUp() override {
    AudioSourceTest::SetUp();
    // The camera keeps its default position, so the tests treat their coordinates as offsets from
    // the listener.
    GameObject::Create("Camera")->AddComponent<AudioListener>();
  }
  static double Heard(float blend, Vector3 at) {
    auto* s = MakeSource(Tone("tone", 1.0f), at);
    s->SetSpatialBlend(blend);
    s->Play();
    const double rms = Rms(Render(0.05));
    // Ends the tone so that the next call hears only its own source.
    s->Stop();
    return rms;
  }
};

TEST_F(SpatialTest, FarFromTheListenerIsQuieterThan2D) {
  // With blend 0 the distance has no effect, so this is the full 2D level the others are compared
  // with. At blend 1 a source 100 units away has a gain near 0.01; 10 units away at blend 0.5 it
  // mixes 1 and 0.1 into 0.55.
  const double flat = Heard(0.0f, {100, 0, 0});
  EXPECT_LT(Heard(1.0f, {100, 0, 0}), flat * 0.1);
  EXPECT_LT(Heard(1.0f, {0, 0, 1000}), audiotest::kSilent);  // beyond maxDistance
  EXPECT_NEAR(Heard(1.0f, {0, 0.5f, 0}), flat, 0.01);        // within minDistance
  // Half way between the two.
  EXPECT_NEAR(Heard(0.5f, {0, 10, 0}), flat * (0.5 + 0.5 * 0.1), 0.01);
}

TEST_F(SpatialTest, LeansTowardsTheSideOfTheSource) {
  auto* s = MakeSource(Tone("tone", 1.0f), {-5, 0, 0});
  s->SetSpatialBlend(1.0f);
  s->Play();
  const auto out = Render(0.05);
  double left = 0, right = 0;
  // Samples alternate left and right, so each step of two covers one frame.
  for (size_t i = 0; i < out.size(); i += 2) {
    left += std::abs(out[i]);
    right += std::abs(out[i + 1]);
  }
  EXPECT_GT(left, 2 * right);
  EXPECT_GT(right, 0.0);  // a lean, not a hard pan
}

TEST_F(SpatialTest, FollowsAMovingSourceFrameByFrame) {
  auto* s = MakeSource(Tone("tone", 5.0f), {0, 0, 0});
  s->SetSpatialBlend(1.0f);
  s->Play();
  const double near = Rms(Render(0.05));
  // Straight up, so the drop comes from distance and not from a lean to one side: 50 units give a
  // gain of about 0.02. The move reaches the voice with the next frame, so Frames must run before
  // the render.
  s->transform().SetPosition({0, 50, 0});
  Frames(1);
  EXPECT_LT(Rms(Render(0.05), 2 * Voice::kRampFrames), near * 0.05);
}

// Uses the plain fixture, which has no listener. With one, 200 units would cut the tone to about
// 1/200 of this level.
TEST_F(AudioSourceTest, WithoutAListenerPositionalSoundPlaysAs2D) {
  auto* s = MakeSource(Tone("tone", 1.0f), {0, 200, 0});
  s->SetSpatialBlend(1.0f);
  s->Play();
  EXPECT_NEAR(Rms(Render(0.05)), 0.5 / std::sqrt(2.0), 0.01);
}

// Between the limits the gain is minDistance / distance, so 4 with a minimum of 2 gives 0.5.
// Nearer than the minimum it stays at 1, which also covers a distance of zero; at the maximum it
// drops to exactly 0, not 1/500. A NaN distance plays at full level.
TEST(DistanceGain, IsInverseDistanceBetweenTheLimits) {
  EXPECT_FLOAT_EQ(AudioSource::DistanceGain(0.0f, 1.0f, 500.0f), 1.0f);
  EXPECT_FLOAT_EQ(AudioSource::DistanceGain(1.0f, 1.0f, 500.0f), 1.0f);
  EXPECT_FLOAT_EQ(AudioSource::DistanceGain(4.0f, 2.0f, 500.0f), 0.5f);
  EXPECT_FLOAT_EQ(AudioSource::DistanceGain(500.0f, 1.0f, 500.0f), 0.0f);
  EXPECT_FLOAT_EQ(AudioSource::DistanceGain(std::nanf(""), 1.0f, 500.0f), 1.0f);
}

}  // namespace
