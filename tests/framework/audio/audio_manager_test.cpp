// The framework's named-sound manager and its panel: decibels on the mixer,
// the four stored settings under their keys, lookups by name, one manager per run.
#include "framework/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/audio/audio_settings.h"
#include "platform/audio/audio_mixer.h"
#include "platform/prefs/prefs.h"
#include "tests/platform/audio/audio_test_util.h"
#include "tests/support/headless.h"

using CorvaneGames::AudioManager::AudioManager;
using CorvaneGames::AudioManager::AudioSettings;
using CorvaneGames::AudioManager::Clip;
using CorvaneGames::AudioManager::Music;
using engine::Prefs;

namespace {

// Each name serves twice, as the exposed mixer parameter and as the preference key of its volume.
// A test that wants other names sets them before Start.
struct Names {
  std::string music = "Music Volume";
  std::string sfx = "Sfx Volume";
};

class FrameworkAudio : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    // The same rate as the "Dup" tones are made with.
    engine::Mixer::Get().SetSampleRate(48000);
  }

  // A scene holding one manager (and, when asked, the panel) with a mixer of
  // its own: two effects share the name "Dup" at different loudness.
  void Start(bool withPanel = false, bool withMusic = true) {
    // The fields are filled while the scene is being built, because the components read them at
    // their start, in the frame run below.
    StartScene([this, withPanel, withMusic] {
      mixer = engine::AudioMixer::Create("Framework");
      auto musicGroup = mixer->AddGroup("Music");
      auto sfxGroup = mixer->AddGroup("Sfx");
      mixer->ExposeParameter(names.music, musicGroup);
      mixer->ExposeParameter(names.sfx, sfxGroup);
      auto* go = engine::GameObject::Create("Audio Manager");
      auto* m = go->AddComponent<AudioManager>();
      m->nameMixerMusic = names.music;
      m->nameMixerSfx = names.sfx;
      m->mixerMusic = musicGroup;
      m->mixerSfx = sfxGroup;
      m->sounds.sfx.clipSfx = {Clip{"Pok", audiotest::Tone("pok", 0.5f)},
                               Clip{"Dup", audiotest::Tone("loud", 0.5f, 48000, 440, 0.8f)},
                               Clip{"Dup", audiotest::Tone("soft", 0.5f, 48000, 440, 0.1f)}};
      if (withMusic) {
        Music theme;
        theme.name = "Theme";
        theme.clip = audiotest::Tone("theme", 2.0f);
        theme.loop = true;
        Music other = theme;
        other.name = "Other";
        m->sounds.music = {theme, other};
      }
      if (withPanel) {
        auto* panel = engine::GameObject::Create("Audio Settings")->AddComponent<AudioSettings>();
        auto slider = [](const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Slider>(); };
        auto toggle = [](const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Toggle>(); };
        panel->musicSlider = slider("Music Slider");
        panel->sfxSlider = slider("Sfx Slider");
        panel->musicToggle = toggle("Music Toggle");
        panel->sfxToggle = toggle("Sfx Toggle");
        settings = panel;
      }
    });
    Frames(1);  // Start
    manager = AudioManager::instance.get();
    ASSERT_NE(manager, nullptr);
  }

  float Db(const std::string& name) const {
    // Starts as NaN, which compares equal to nothing: if the parameter is not exposed, the
    // caller's check fails along with the one here.
    float dB = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(mixer->GetFloat(name, dB));
    return dB;
  }
  engine::AudioSource* SfxSource() const { return manager->sounds.sfx.source.get(); }
  engine::AudioSource* Track(size_t i) const { return manager->sounds.music.at(i).source.get(); }
  // The effects channel alone: music stopped, one block rendered after the call.
  double SfxLevel(std::string_view name) {
    manager->StopAllMusic();
    // Rendered and thrown away, so what comes out right after the stop stays out of the
    // measurement.
    audiotest::Render(0.02);
    manager->PlaySfx(name);
    return audiotest::Rms(audiotest::Render(0.05));
  }

  Names names;
  std::shared_ptr<engine::AudioMixer> mixer;
  // Both pointers refer to objects of the current run; after a reset they are stale until Start
  // sets them again.
  AudioManager* manager = nullptr;
  AudioSettings* settings = nullptr;
};

TEST_F(FrameworkAudio, WithNothingStoredBothGroupsPlayAtZeroDecibelsAndTheFirstTrackStarts) {
  Start();
  EXPECT_FLOAT_EQ(Db("Music Volume"), 0.0f);
  EXPECT_FLOAT_EQ(Db("Sfx Volume"), 0.0f);
  EXPECT_FALSE(SfxSource()->mute());
  EXPECT_FALSE(Track(0)->mute());
  EXPECT_TRUE(Track(0)->isPlaying());
  EXPECT_FALSE(Track(1)->isPlaying());
  EXPECT_EQ(Track(0)->outputAudioMixerGroup(), manager->mixerMusic);
  EXPECT_EQ(SfxSource()->outputAudioMixerGroup(), manager->mixerSfx);
  // Start stores what it applied.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Music Volume", -1), 1.0f);
  // The default of -1 lies outside the volume range, so a key that was never stored cannot pass
  // for a stored one.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Sfx Volume", -1), 1.0f);
  // The mute keys are the music name with "music" or "sfx" appended, and they hold the words True
  // and False.
  EXPECT_EQ(Prefs::GetString("Music Volumemusic"), "False");
  EXPECT_EQ(Prefs::GetString("Music Volumesfx"), "False");
  EXPECT_GT(audiotest::Rms(audiotest::Render(0.05)), 0.05);
}

TEST_F(FrameworkAudio, LinearVolumesBecomeDecibelsAndAreStoredWithinTheSliderRange) {
  Start();
  struct Case {
    float linear;
    float dB;
    float stored;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The level is 20 * log10(linear): 0.5 gives -6.0206 dB and 0.0001 gives -80 dB. Smaller values,
  // zero and negatives included, are raised to 0.0001 and larger ones lowered to 1 before the
  // logarithm. NaN counts as 1, hence 0 dB.
  const Case cases[] = {
      {1.0f, 0.0f, 1.0f},      {0.5f, -6.0206f, 0.5f},   {0.1f, -20.0f, 0.1f}, {0.0001f, -80.0f, 0.0001f},
      {0.0f, -80.0f, 0.0001f}, {-3.0f, -80.0f, 0.0001f}, {7.0f, 0.0f, 1.0f},   {inf, 0.0f, 1.0f},
      {-inf, -80.0f, 0.0001f}, {nan, 0.0f, 1.0f},  // after a silent case, so a refused NaN would show
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linear);
    manager->SetVolumeMusic(c.linear);
    manager->SetVolumeSfx(c.linear);
    EXPECT_NEAR(Db("Music Volume"), c.dB, 1e-3);
    EXPECT_NEAR(Db("Sfx Volume"), c.dB, 1e-3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Music Volume"), c.stored);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Sfx Volume"), c.stored);
  }
  // The last case left both groups at 0 dB, so a call that also moved the effects would show here.
  manager->SetVolumeMusic(0.5f);
  EXPECT_FLOAT_EQ(Db("Sfx Volume"), 0.0f) << "each volume drives its own parameter only";
}

TEST_F(FrameworkAudio, AStoredVolumeOutsideTheRangeIsClampedBeforeTheLogarithm) {
  // Stored before Start, as if left by an earlier run. Unclamped, the logarithm of 0 would be
  // minus infinity.
  Prefs::SetFloat("Music Volume", 0.0f);
  Prefs::SetFloat("Sfx Volume", 50.0f);
  Start();
  EXPECT_FLOAT_EQ(Db("Music Volume"), -80.0f);
  EXPECT_FLOAT_EQ(Db("Sfx Volume"), 0.0f);
  // Start writes the clamped value back, so the stored key is brought into range as well.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Music Volume"), 0.0001f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Sfx Volume"), 1.0f);
}

TEST_F(FrameworkAudio, BothMuteKeysBeginWithTheMusicName) {
  // Two unrelated names make it visible which of them a key is built from; only the volume key
  // uses the effects name.
  names = {"BGM", "FX"};
  Start();
  manager->SetMuteSfx(true);
  manager->SetVolumeSfx(0.25f);
  EXPECT_TRUE(SfxSource()->mute());
  EXPECT_FALSE(Track(0)->mute());
  EXPECT_EQ(Prefs::GetString("BGMsfx"), "True");
  EXPECT_EQ(Prefs::GetString("BGMmusic"), "False");
  // The effects mute sits under "BGMsfx", so renaming the music parameter moves both mute keys.
  EXPECT_FALSE(Prefs::HasKey("FXsfx"));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("FX"), 0.25f);
  manager->SetMuteMusic(true);
  // Muting music reaches every track of the table and not just the one playing.
  EXPECT_TRUE(Track(0)->mute());
  EXPECT_TRUE(Track(1)->mute());
  EXPECT_EQ(Prefs::GetString("BGMmusic"), "True");
}

TEST_F(FrameworkAudio, StoredMutesAreReadWithoutRegardToCase) {
  Start();
  const std::pair<const char*, bool> texts[] = {{"True", true},   {"TRUE", true}, {"true", true},
                                                {"False", false}, {"yes", false}, {"", false}};
  // Only the word true, in whatever case, means muted; other text such as "yes" reads as not
  // muted. The load methods read the preferences anew on each call, so one Start serves all the
  // texts.
  for (const auto& [text, muted] : texts) {
    SCOPED_TRACE(text);
    Prefs::SetString("Music Volumemusic", text);
    Prefs::SetString("Music Volumesfx", text);
    EXPECT_EQ(manager->LoadMuteMusic(), muted);
    EXPECT_EQ(manager->LoadMuteSfx(), muted);
  }
}

TEST_F(FrameworkAudio, MissingNamesWarnAndPlayNothingAndTheFirstOfTwoNamesWins) {
  Start();
  {
    engine::LogCapture log;
    // SfxLevel stops the music first, so silence here means that no effect played.
    EXPECT_LT(SfxLevel("pok"), audiotest::kSilent);  // names are exact
    manager->PlayMusic("Nope");
    manager->StopMusic("Gone");
    EXPECT_TRUE(log.Contains("Sound : 'pok' Not Found", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Sound : 'Nope' Not Found", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Sound : 'Gone' Not Found", engine::LogLevel::Warning));
  }
  EXPECT_GT(SfxLevel("Pok"), 0.05);
  // A sine of amplitude 0.8 has an RMS near 0.57 and one of 0.1 near 0.07, so 0.4 tells the two
  // entries apart.
  EXPECT_GT(SfxLevel("Dup"), 0.4) << "the loud first entry, not the soft second one";

  manager->PlayMusic("Other");
  EXPECT_TRUE(Track(1)->isPlaying());
  manager->StopMusic("Other");
  EXPECT_FALSE(Track(1)->isPlaying());
}

TEST_F(FrameworkAudio, TheFirstManagerServesTheWholeRunAndLaterCopiesRemoveThemselves) {
  Start();
  AudioManager* first = manager;
  // The second scene brings a manager of its own with a track, as a game does when each scene
  // holds one.
  engine::SceneManager::Register(1, "Second", [] {
    auto* copy = engine::GameObject::Create("Audio Manager")->AddComponent<AudioManager>();
    copy->sounds.music.push_back(Music{"Copy", audiotest::Tone("copy", 1.0f), 1, 1, true, {}});
  });
  engine::SceneManager::LoadScene(1);
  // Gives the copy the frames it needs to start and be removed.
  Frames(2);
  EXPECT_EQ(AudioManager::instance.get(), first);
  EXPECT_EQ(engine::FindObjectOfType<AudioManager>(), first);
  // The first manager outlives the scene it was made in, and its music plays on through the
  // change.
  EXPECT_TRUE(first->sounds.music.front().source->isPlaying());
}

TEST_F(FrameworkAudio, ATableWithoutMusicStartsQuietly) {
  // The capture begins before Start, so a warning about the empty table would be caught.
  engine::LogCapture log;
  Start(false, false);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_GT(SfxLevel("Pok"), 0.05);
}

TEST_F(FrameworkAudio, ThePanelShowsTheStoredSettingsAndDrivesTheManager) {
  // Stored beforehand, so the panel has to take its values from the manager's settings and not
  // from the widgets' defaults.
  Prefs::SetFloat("Music Volume", 0.25f);
  Prefs::SetString("Music Volumemusic", "true");
  Start(true);
  auto* music = settings->musicSlider.get();
  auto* sfx = settings->sfxSlider.get();
  EXPECT_EQ(settings->audioManager.get(), manager);
  EXPECT_FLOAT_EQ(music->minValue(), 0.0001f);
  EXPECT_FLOAT_EQ(music->maxValue(), 1.0f);
  EXPECT_FLOAT_EQ(sfx->minValue(), 0.0001f);
  EXPECT_FLOAT_EQ(music->value(), 0.25f);
  EXPECT_FLOAT_EQ(sfx->value(), 1.0f);
  // A toggle is the inverse of its mute: a stored "true" gives a toggle that is off.
  EXPECT_FALSE(settings->musicToggle->isOn()) << "on means heard";
  EXPECT_TRUE(settings->sfxToggle->isOn());
  EXPECT_TRUE(Track(0)->mute());

  // Moving the slider reaches the mixer and the preferences at once, with no frame in between.
  music->SetValue(music->minValue());
  EXPECT_FLOAT_EQ(Db("Music Volume"), -80.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Music Volume"), 0.0001f);
  // Switching off stores "True", since the key holds the mute and not the toggle.
  settings->sfxToggle->SetIsOn(false);
  EXPECT_TRUE(SfxSource()->mute());
  EXPECT_EQ(Prefs::GetString("Music Volumesfx"), "True");
  settings->musicToggle->SetIsOn(true);
  EXPECT_FALSE(Track(0)->mute());

  // The next run starts with the effects toggle off and the effects muted.
  engine::ResetRun();
  // The preferences outlast the reset, so the panel comes up with what was set above: music heard
  // at 0.0001, effects muted. Start also replaces the pointers to the old run's objects.
  Start(true);
  EXPECT_FALSE(settings->sfxToggle->isOn());
  EXPECT_TRUE(SfxSource()->mute());
  EXPECT_TRUE(settings->musicToggle->isOn());
  EXPECT_FLOAT_EQ(settings->musicSlider->value(), 0.0001f);
  EXPECT_FLOAT_EQ(Db("Music Volume"), -80.0f);
}

}  // namespace
