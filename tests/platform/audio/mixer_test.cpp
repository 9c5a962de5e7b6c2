// The software mixer on its own: the limiter, voice stealing, resets, output
// rates, and the audio thread rendering while the game changes its sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "platform/audio/audio_source.h"
#include "tests/platform/audio/audio_test_util.h"
#include "tests/support/headless.h"

using namespace engine;
using audiotest::Render;
using audiotest::Rms;
using audiotest::Tone;

namespace {

class MixerTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    Mixer::Get().SetSampleRate(48000);
    StartScene([] {});
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    Mixer::Get().SetSampleRate(Mixer::kDefaultSampleRate);
    Headless::TearDown();
  }
  AudioSource* source = nullptr;
};

// A full-scale square wave: the loudest a clip can be.
std::shared_ptr<AudioClip> Square(const char* name, float seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * 48000));
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 55) % 2 ? 1.0f : -1.0f;
  return AudioClip::Create(name, 48000, std::move(s));
}

TEST_F(MixerTest, LimiterKeepsSixteenLoudVoicesWithinRange) {
  auto loud = Square("loud", 1.0f);
  for (int i = 0; i < 16; ++i) source->PlayOneShot(loud, 1.0f);
  const auto out = Render(0.5);
  const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
  EXPECT_GE(*lo, -1.0f);
  EXPECT_LE(*hi, 1.0f);
  EXPECT_GT(Rms(out), 0.5);
}

TEST_F(MixerTest, LimiterLeavesAQuietMixUntouched) {
  auto clip = Tone("tone", 0.5f, 48000, 440.0f, 0.8f);
  source->SetClip(clip);
  source->Play();
  const auto out = Render(0.2);
  double worst = 0;
  for (size_t i = 0; i < out.size(); i += 2) worst = std::max(worst, std::abs(out[i] - clip->data()[i / 2]) + 0.0);
  EXPECT_LT(worst, 1e-5);
}

TEST_F(MixerTest, NonFiniteAndOutOfRangeSamplesAreTamed) {
  auto clip = AudioClip::Create("bad", 48000, {std::nanf(""), 1e30f, -7.0f, 0.25f});
  EXPECT_EQ(clip->data(), (std::vector<float>{0.0f, 1.0f, -1.0f, 0.25f}));
  // One odd sample anywhere in a long clip (in a whole block or in the tail
  // after the last one) is found and tamed; the ends of the range are in it.
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float sample;
    bool inRange;
    float tamed;
  } cases[] = {{1.0f, true, 1.0f},           {-1.0f, true, -1.0f},         {-0.0f, true, -0.0f}, {1e-40f, true, 1e-40f},
               {1.0000001f, false, 1.0f},    {-1.0000001f, false, -1.0f},  {inf, false, 0.0f},   {-inf, false, 0.0f},
               {std::nanf(""), false, 0.0f}, {-std::nanf(""), false, 0.0f}};
  for (const auto& c : cases)
    for (size_t at : {size_t{0}, size_t{17}, size_t{1000}}) {
      SCOPED_TRACE(std::to_string(c.sample) + " at " + std::to_string(at));
      std::vector<float> samples(1001, 0.5f);
      samples[at] = c.sample;
      EXPECT_EQ(AudioClip::InRange(samples), c.inRange);
      const auto made = AudioClip::Create("odd", 48000, samples);
      EXPECT_EQ(std::memcmp(&made->data()[at], &c.tamed, sizeof(float)), 0) << made->data()[at];
    }
  LogCapture log;
  EXPECT_EQ(AudioClip::Create("slow", 10, {0.0f})->frequency(), AudioClip::kMinFrequency);
  EXPECT_TRUE(log.ContainsText("out of range"));
}

// A clip made lazily makes its sound once, when a voice first needs it, and
// plays exactly that sound; asked by two threads at once it is still made once.
TEST_F(MixerTest, ALazyClipIsMadeOnceWhenFirstPlayedAndPlaysWhatItMade) {
  std::atomic<int> makes{0};
  auto lazy = [&makes] {
    return AudioClip::CreateLazy("lazy", [&makes] {
      ++makes;
      return Tone("inner", 0.5f, 48000, 440.0f, 0.8f);
    });
  };
  auto clip = lazy();
  EXPECT_EQ(clip->name(), "lazy");
  source->SetClip(clip);
  source->SetTime(0);  // nothing to clamp against yet: it asks for the length
  EXPECT_EQ(makes, 1);
  auto unplayed = lazy();
  source->SetClip(unplayed);
  EXPECT_FALSE(unplayed->made());
  EXPECT_EQ(makes, 1);
  source->Play();
  EXPECT_TRUE(unplayed->made());
  EXPECT_EQ(makes, 2);
  const auto reference = Tone("inner", 0.5f, 48000, 440.0f, 0.8f);
  EXPECT_EQ(unplayed->data(), reference->data());
  EXPECT_EQ(unplayed->frequency(), 48000);
  const auto out = Render(0.2);
  double worst = 0;
  for (size_t i = 0; i < out.size(); i += 2) worst = std::max(worst, std::abs(out[i] - reference->data()[i / 2]) + 0.0);
  EXPECT_LT(worst, 1e-5);
  EXPECT_EQ(makes, 2);

  auto shared = lazy();
  const std::vector<float>* seen[2] = {};
  std::thread other([&] { seen[1] = &shared->data(); });
  seen[0] = &shared->data();
  other.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(makes, 3);
  EXPECT_EQ(shared->samples(), reference->samples());
}

TEST_F(MixerTest, ALazyClipWhoseSoundCannotBeMadeStaysSilent) {
  LogCapture log;
  auto clip = AudioClip::CreateLazy("broken", [] { return std::shared_ptr<AudioClip>(); });
  source->PlayOneShot(clip);
  EXPECT_EQ(clip->samples(), 0u);
  EXPECT_TRUE(log.ContainsText("could not be made"));
  EXPECT_LT(Rms(Render(0.1)), audiotest::kSilent);
}

TEST_F(MixerTest, WhenVoicesRunOutTheOldestOneShotMakesWayAndLoopsPlayOn) {
  source->SetClip(Tone("music", 1.0f));
  source->SetLoop(true);
  source->Play();
  auto shot = Tone("shot", 5.0f);
  for (int i = 0; i < Mixer::kMaxVoices + 10; ++i) source->PlayOneShot(shot);
  EXPECT_EQ(Mixer::Get().VoicesStarted("shot"), Mixer::kMaxVoices + 10);
  EXPECT_EQ(Mixer::Get().ActiveVoices(), Mixer::kMaxVoices);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(MixerTest, OnlyLoopsPlayingRefusesANewVoice) {
  auto clip = Tone("loop", 1.0f);
  std::vector<AudioSource*> loops;
  for (int i = 0; i < Mixer::kMaxVoices; ++i) {
    auto* s = GameObject::Create("Loop")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
    s->Play();
    loops.push_back(s);
  }
  LogCapture log;
  source->PlayOneShot(Tone("shot", 0.1f));
  EXPECT_EQ(Mixer::Get().ActiveVoices(source->instanceId()), 0);
  EXPECT_TRUE(log.ContainsText("every voice is busy"));
  EXPECT_TRUE(std::all_of(loops.begin(), loops.end(), [](AudioSource* s) { return s->isPlaying(); }));
}

TEST_F(MixerTest, ResetRunDropsVoicesAndCounts) {
  source->PlayOneShot(Tone("shot", 1.0f));
  ASSERT_EQ(Mixer::Get().VoicesStarted("shot"), 1);
  engine::ResetRun();
  EXPECT_EQ(Mixer::Get().ActiveVoices(), 0);
  EXPECT_EQ(Mixer::Get().VoicesStarted("shot"), 0);
  EXPECT_LT(Rms(Render(0.05)), audiotest::kSilent);
}

TEST_F(MixerTest, OtherOutputRatesKeepDurationAndTone) {
  Mixer::Get().SetSampleRate(22050);
  source->SetClip(Tone("tone", 1.0f, 48000, 300.0f));
  source->Play();
  const auto out = Render(0.98);
  EXPECT_EQ(out.size(), 2u * 21609);
  EXPECT_NEAR(audiotest::Crossings(out), 294, 2);
  EXPECT_TRUE(source->isPlaying());
  Render(0.04);
  EXPECT_FALSE(source->isPlaying());
  Mixer::Get().SetSampleRate(1);
  EXPECT_EQ(Mixer::Get().sampleRate(), Mixer::kMinSampleRate);
}

// With no device the game skips instead of rendering: the voices must end up
// exactly where rendering the same frames would have left them.
TEST_F(MixerTest, SkippingMovesVoicesOnAsRenderingWould) {
  struct Case {
    const char* name;
    float pitch;
    bool loop;
    float seconds;  // skipped, of a 0.5 s clip
  };
  const Case cases[] = {
      {"part of a clip", 1.0f, false, 0.2f},  {"past its end", 1.0f, false, 0.6f},
      {"at double pitch", 2.0f, false, 0.3f}, {"held at pitch 0", 0.0f, false, 0.6f},
      {"round a loop", 1.0f, true, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* skipped = GameObject::Create("Skipped")->AddComponent<AudioSource>();
    auto* rendered = GameObject::Create("Rendered")->AddComponent<AudioSource>();
    for (AudioSource* s : {skipped, rendered}) {
      s->SetClip(Tone("tone", 0.5f));
      s->SetPitch(c.pitch);
      s->SetLoop(c.loop);
      s->Play();
    }
    const int frames = static_cast<int>(c.seconds * 48000);
    // Only the skipped source plays while skipping, only the other one while rendering.
    rendered->Pause();
    Mixer::Get().Skip(frames);
    rendered->UnPause();
    skipped->Pause();
    std::vector<float> out(2 * static_cast<size_t>(frames));
    Mixer::Get().Render(out.data(), frames);
    skipped->UnPause();
    EXPECT_EQ(skipped->isPlaying(), rendered->isPlaying());
    EXPECT_NEAR(skipped->time(), rendered->time(), 1e-4);
    skipped->Stop();
    rendered->Stop();
  }
}

TEST_F(MixerTest, APausedMixerIsSilentAndHoldsEveryVoiceWhereItWas) {
  source->SetClip(Tone("tone", 1.0f));
  source->Play();
  Render(0.2);
  const double at = source->time();
  Mixer::Get().SetPaused(true);
  EXPECT_EQ(Rms(Render(0.3)), 0.0);
  Mixer::Get().Skip(48000 / 4);
  EXPECT_NEAR(source->time(), at, 1e-6) << "neither rendering nor skipping moves a held voice";
  Mixer::Get().SetPaused(false);
  EXPECT_GT(Rms(Render(0.1)), 0.1);
  EXPECT_NEAR(source->time(), at + 0.1, 1e-3);
  Mixer::Get().SetPaused(true);
  ResetRun();
  EXPECT_FALSE(Mixer::Get().paused()) << "a fresh run starts with sound";
}

TEST_F(MixerTest, RenderingIgnoresEmptyRequests) {
  Mixer::Get().Render(nullptr, 256);
  float frame[2] = {0.5f, 0.5f};
  Mixer::Get().Render(frame, 0);
  EXPECT_EQ(frame[0], 0.5f);
}

// The device thread renders without pause while the game starts, changes and
// destroys sources; run under the sanitizers this catches any read of freed
// component or clip memory.
TEST_F(MixerTest, AudioThreadRendersWhileTheGameChangesSources) {
  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  std::thread device([&] {
    std::vector<float> buffer(2 * 256);
    while (!done.load()) {
      Mixer::Get().Render(buffer.data(), 256);
      blocks.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(100));  // a device asks every few ms
    }
  });
  for (int round = 0; round < 200; ++round) {
    auto* go = GameObject::Create("Churn");
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(Tone("churn", 0.05f, 22050));  // the only reference: freed with the voice
    s->SetLoop(round % 2 == 0);
    s->Play();
    s->PlayOneShot(Tone("burst", 0.02f));
    s->SetVolume(0.5f);
    s->SetPitch(1.5f);
    if (round % 3 == 0) go->SetActive(false);
    Destroy(go);
    Frames(1);
  }
  while (blocks.load() < 50) std::this_thread::yield();
  done = true;
  device.join();
  EXPECT_EQ(Mixer::Get().ActiveVoices(), 0);
}

}  // namespace
