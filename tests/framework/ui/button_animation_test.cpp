// Press feedback: the scale round trip of each animation, the click list run
// before the click sound, and the sound played by its name.
#include "framework/ui/button_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/audio/audio_manager.h"
#include "tests/platform/audio/audio_test_util.h"
#include "tests/platform/ui/ui_fixture.h"

using CorvaneGames::AudioManager::AudioManager;
using CorvaneGames::AudioManager::Clip;
using Anim = ButtonAnimation::Animation;
using Snd = ButtonAnimation::Sound;

namespace {

// Places one button on a panel and presses it through simulated pointers. Sound is judged by
// rendering the mixer and measuring its loudness.
class ButtonAnimationTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Render takes its length in seconds, so a fixed rate gives the same number of samples in each
    // run.
    engine::Mixer::Get().SetSampleRate(48000);
    button = Panel("Button", {300, 300}, {120, 80})->gameObject().AddComponent<ButtonAnimation>();
    button->onClick.Add([this] {
      // Renders a short stretch from inside the click handler and notes whether anything is
      // audible yet. A sound started ahead of the handlers would make this true, which is how the
      // order of the two is tested.
      clicks.push_back(soundsBeforeHandler = audiotest::Rms(audiotest::Render(0.01)) > audiotest::kSilent);
    });
  }
  // A manager whose table holds only "Pok".
  void AddManager() {
    auto* m = engine::GameObject::Create("Framework Audio")->AddComponent<AudioManager>();
    // With one clip in the table, asking for another name gives a warning that carries it, and so
    // reveals which sound a click requested.
    m->sounds.sfx.clipSfx = {Clip{"Pok", audiotest::Tone("pok", 0.3f)}};
    Frames(1);
  }
  float ScaleX() const { return button->transform().localScale().x; }

  ButtonAnimation* button = nullptr;
  std::vector<bool> clicks;
  // The last handler's measurement, also kept in clicks, whose size gives the number of clicks.
  bool soundsBeforeHandler = false;
};

TEST_F(ButtonAnimationTest, DefaultsShrinkWhilePressedGrowBackAndPlayPok) {
  AddManager();
  EXPECT_EQ(button->anim, Anim::Down);
  EXPECT_EQ(button->sound, Snd::Pok);
  EXPECT_FLOAT_EQ(button->value, 0.1f);
  const engine::Vector2 at = Px({300, 300});
  engine::LogCapture log;
  Down(0, at);
  // The scale is read after a frame has run, so that the press has been handled.
  Frames(1);
  // 1 - 0.1 = 0.9 on x and y; z stays at 1.
  EXPECT_FLOAT_EQ(ScaleX(), 0.9f);
  EXPECT_FLOAT_EQ(button->transform().localScale().y, 0.9f);
  EXPECT_FLOAT_EQ(button->transform().localScale().z, 1.0f);
  Up(0, at);
  Frames(1);
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_FALSE(clicks[0]) << "handlers run before the sound";
  // Rendered after the release, when the handler has already measured silence.
  EXPECT_GT(audiotest::Rms(audiotest::Render(0.05)), 0.05) << "Pok sounded";
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ButtonAnimationTest, EachAnimationReturnsToItsScaleAndEachSoundIsPlayedByName) {
  AddManager();
  struct Case {
    Anim anim;
    Snd sound;
    float value;
    // The scale expected while held: 1 + value for Up, 1 - value for Down, so 0.25 gives 0.75.
    // None ignores the value and stays at 1.
    float pressed;
    std::string missing;  // the table lacks every name but "Pok"
  };
  const Case cases[] = {
      {Anim::Up, Snd::Tok, 0.1f, 1.1f, "Tok"},
      {Anim::Down, Snd::Pueet, 0.25f, 0.75f, "Pueet"},
      {Anim::None, Snd::Glenk, 0.1f, 1.0f, "Glenk"},
      {Anim::Up, Snd::None, 0.5f, 1.5f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    button->anim = c.anim;
    button->sound = c.sound;
    button->value = c.value;
    // One button serves all the cases, so earlier clicks have to go before the count of one is
    // checked.
    clicks.clear();
    engine::LogCapture log;
    Down(0, Px({300, 300}));
    Frames(1);
    EXPECT_FLOAT_EQ(ScaleX(), c.pressed);
    Up(0, Px({300, 300}));
    Frames(1);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_EQ(clicks.size(), 1u);
    // An empty name marks the case without a sound. It must not look anything up, so even a
    // warning would be wrong.
    if (c.missing.empty()) {
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_TRUE(log.Contains("Sound : '" + c.missing + "' Not Found", engine::LogLevel::Warning));
    }
  }
}

TEST_F(ButtonAnimationTest, WithoutAManagerAClickRunsItsHandlersSilently) {
  // Having no manager is allowed: the click still reaches its handler, and the skipped sound
  // leaves no line in the log.
  engine::LogCapture log;
  Tap({300, 300});
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_LT(audiotest::Rms(audiotest::Render(0.05)), audiotest::kSilent);
}

TEST_F(ButtonAnimationTest, AReleaseElsewhereRestoresTheScaleWithoutAClick) {
  AddManager();
  Down(0, Px({300, 300}));
  Frames(1);
  // Far outside the 120 by 80 button. The press stays tied to the button, so its scale must come
  // back although the release happens elsewhere.
  Move(0, Px({900, 600}));
  Frames(1);
  Up(0, Px({900, 600}));
  Frames(1);
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  EXPECT_TRUE(clicks.empty());
  EXPECT_LT(audiotest::Rms(audiotest::Render(0.05)), audiotest::kSilent);
}

}  // namespace
