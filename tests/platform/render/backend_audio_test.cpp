// The audio device: what the mixer renders really reaches SDL's output (the
// "disk" driver writes it to a file), and no device is silence, not an error.
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/backend/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/core/log.h"
#include "tests/platform/render/backend_fixture.h"

namespace backendtest {
namespace {

using namespace engine;

// Sets environment variables for the test and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class AudioOutput : public test::Headless {
 protected:
  void TearDown() override {
    Mixer::Get().Reset();
    Headless::TearDown();
  }
};

TEST_F(AudioOutput, MixerOutputReachesTheDiskDriver) {
  TempDir dir;
  const auto file = dir.path() / "out.raw";
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", file.string());

  std::vector<float> tone(48000);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / 48000);
  const VoiceHandle voice = Mixer::Get().Start(1, AudioClip::Create("tone", 48000, std::move(tone)), nullptr,
                                               VoiceParams{.loop = true}, 1.0f, false);
  ASSERT_TRUE(voice.valid());

  AudioDevice device;
  ASSERT_TRUE(device.Open());
  EXPECT_EQ(device.driver(), "disk");
  EXPECT_EQ(Mixer::Get().sampleRate(), device.sampleRate());
  // The disk driver writes in real time; a few blocks are enough.
  const size_t want = 4 * AudioDevice::kPreferredFrames * 2 * sizeof(float);
  for (int i = 0; i < 300 && ReadFile(file).size() < want; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  device.Close();

  const std::vector<uint8_t> bytes = ReadFile(file);
  ASSERT_GE(bytes.size(), want);
  double sum = 0;
  const size_t n = bytes.size() / sizeof(float);
  for (size_t i = 0; i < n; ++i) {
    float s;
    std::memcpy(&s, bytes.data() + i * sizeof(float), sizeof s);
    sum += static_cast<double>(s) * s;
  }
  EXPECT_GT(std::sqrt(sum / static_cast<double>(n)), 0.1);
}

// A machine without sound (the dummy driver) and a driver name SDL does not
// know end the same way: no device, the game runs silent, one info line.
class NoAudioOutput : public AudioOutput, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoAudioOutput, IsSilenceWithOneInfoLine) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", GetParam());
  LogCapture log;
  AudioDevice device;
  EXPECT_FALSE(device.Open());
  EXPECT_FALSE(device.isOpen());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
}

INSTANTIATE_TEST_SUITE_P(AudioOutput, NoAudioOutput, ::testing::Values("dummy", "no-such-driver"),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace backendtest
