/*
 * Builds the diagnostics screen in steps: columns of controls for ads, timers, framework audio and
 * scene loading, beside an on-screen log. Test buttons write a line to the log and then call the
 * component under test, while DiagnosticsFeed adds ad events and timer ends to the same log. The
 * managers are created in the first step because later steps look them up or listen to them, and
 * the feed is attached last, once the log is there to take its lines. Widgets are placed by hand
 * from the shared column and row sizes, so a change to those moves every column that uses them.
 */
#include "game/scenes/diagnostics_scene.h"

#include <functional>
#include <string>

#include "framework/ads/mediation/ads_manager.h"
#include "framework/ads/promo/reward_panel.h"
#include "framework/audio/audio_manager.h"
#include "framework/audio/audio_settings.h"
#include "framework/loading/loading.h"
#include "framework/time/test_time.h"
#include "framework/time/time_manager.h"
#include "framework/ui/button_animation.h"
#include "framework/ui/game_settings.h"
#include "game/menu/debug_test.h"
#include "game/scenes/ad_inspector.h"
#include "game/scenes/ads_objects.h"
#include "game/scenes/common_objects.h"
#include "game/scenes/framework_audio.h"
#include "game/scenes/menu_theme.h"
#include "game/scenes/ui_art.h"
#include "game/scenes/ui_kit.h"
#include "platform/data/number_format.h"
#include "platform/render/camera.h"

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using namespace ui;
using CorvaneGames::AdsManager::AdsManager;
using CorvaneGames::AdsManager::TestAds;
using FrameworkAudio = CorvaneGames::AudioManager::AudioManager;
using FrameworkLoading = CorvaneGames::Loading::Loading;
using CorvaneGames::Loading::ChooseLoading;

namespace {

using Sfx = ButtonAnimation::Sound;

constexpr float kColumnWidth = 400;
constexpr float kButtonHeight = 40;
// The distance from one row to the next; with buttons 40 high it leaves a gap of 6.
constexpr float kRow = 46;
constexpr int kLogRows = 7;

// A button whose press feedback and click list are the framework's own.
ButtonAnimation* DiagButton(const std::string& name, Transform* parent, const Place& place, std::string_view caption,
                            Sfx sound, std::function<void()> onClick, UiArt::SpritePtr look = UiArt::Button()) {
  // The plain button supplies the look and caption; the click goes through the click list of the
  // ButtonAnimation added to it, not through the button's own.
  auto* button = PushButton(name, parent, place, std::move(look), menu::kInk, caption, 17);
  auto* anim = button->gameObject().AddComponent<ButtonAnimation>();
  anim->sound = sound;
  anim->value = 0.06f;
  anim->onClick.AddFor(anim, std::move(onClick));
  return anim;
}

// The pivot {0, 1} makes x and top the panel's upper left corner, with top negative going down.
// Columns at x 20, 440 and 860 with a width of 400 are therefore 20 apart. The returned transform
// is the parent for the rows.
Transform* Column(Transform* canvas, const char* name, float x, float top, float height, std::string_view title) {
  auto* panel =
      Picture(name, canvas, {kTopLeft, {x, top}, {kColumnWidth, height}, {0, 1}}, UiArt::Panel(), menu::kPanel);
  Label("Heading", &panel->transform(), {kTop, {0, -24}, {kColumnWidth - 20, 34}}, title, 22, menu::kGold,
        TextAnchor::MiddleCenter, true);
  return &panel->transform();
}

// The n-th row of a column, below its heading.
Place RowPlace(int n, float width = kColumnWidth - 40, float x = 0) {
  // Row 0 lies at -66 and row 3 at -66 - 138 = -204. Passing a smaller width with an x offset puts
  // two items side by side in one row.
  return {kTop, {x, -66 - kRow * static_cast<float>(n)}, {width, kButtonHeight}};
}

// Presses are logged in the dim colour, which sets them apart from the ad events that follow.
void Note(const char* what) { DebugTest::Log(what, menu::kDim); }

// ---- Ads -------------------------------------------------------------------

void BuildAdsColumn(Transform* canvas) {
  Transform* col = Column(canvas, "Ads", 20, -90, 470, "ADS");
  // The tester lives on the column's own object, so it exists as long as the buttons that hold a
  // pointer to it.
  auto* tester = col->gameObject().AddComponent<TestAds>();
  struct Op {
    const char* label;
    void (TestAds::*call)();
  };
  // The label serves as object name, caption and log text at once. With the two buttons added
  // below the table there are nine rows, the last at -66 - 46 * 8 = -434, which still fits the
  // panel's height of 470; another row would not.
  const Op ops[] = {{"Load_Interstitial", &TestAds::Load_Interstitial},
                    {"Show_Interstitial", &TestAds::Show_Interstitial},
                    {"Load_Banner", &TestAds::Load_Banner},
                    {"Show_Banner", &TestAds::Show_Banner},
                    {"HideBAnner", &TestAds::HideBAnner},
                    {"Destroy_Banner", &TestAds::Destroy_Banner},
                    {"Load_Reward", &TestAds::Load_Reward}};
  int row = 0;
  for (const Op& op : ops) {
    // `op` is captured by value, because the table is a local array and is gone by the time a
    // button is pressed.
    DiagButton(op.label, col, RowPlace(row++), op.label, Sfx::Tok, [tester, op] {
      Note(op.label);
      (tester->*op.call)();
    });
  }
  DiagButton(
      "ShowReward", col, RowPlace(row++), "ShowReward", Sfx::Tok,
      [] {
        Note("ShowReward");
        // The reward panel goes first when there is one; the manager is called directly only
        // without it. With neither, the press is just logged.
        if (auto* panel = RewardPanel::instance.get()) {
          panel->ShowReward();
        } else if (auto* ads = AdsManager::instance.get()) {
          ads->ShowReward();
        }
      },
      UiArt::ButtonGo());
  DiagButton(
      "Inspector", col, RowPlace(row++), "AD INSPECTOR (F9)", Sfx::Glenk, [] { AdInspector::Toggle(); },
      UiArt::ButtonWarn());
}

// ---- Timers ----------------------------------------------------------------

void BuildTimerColumn(Transform* canvas) {
  Transform* col = Column(canvas, "Timers", 440, -90, 230, "TIMERS");
  using CorvaneGames::TimeManager::TestTime;
  using CorvaneGames::TimeManager::TestTimeTwo;
  // The two testers carry different names, since the log tells timers apart by name alone.
  auto* one = GameObject::Create("Test Time", col)->AddComponent<TestTime>();
  one->nameTime = "Diagnostics Cooldown";
  one->waktu = 1;
  auto* two = GameObject::Create("Test Time Two", col)->AddComponent<TestTimeTwo>();
  two->nameTime = "Diagnostics Countdown";
  two->waktu = 1;
  // Half is (400 - 50) / 2 = 175. Centres at -92.5 and 92.5 leave 10 between the halves, and
  // together they take 360, the same as a full row.
  const float half = (kColumnWidth - 50) / 2;
  Label("TestTime", col, RowPlace(0, half, -half / 2 - 5), "TestTime", 20, menu::kInk, TextAnchor::MiddleLeft, true);
  // The component is given the label to write to; "-" stands there until it does.
  one->test = Label("TestTime Seconds", col, RowPlace(0, half, half / 2 + 5), "-", 20, menu::kGold,
                    TextAnchor::MiddleRight, true);
  DiagButton("TestTime StartTime", col, RowPlace(1, half, -half / 2 - 5), "StartTime", Sfx::Pok, [one] {
    Note("TestTime.StartTime");
    one->StartTime();
  });
  DiagButton("TestTime StartCountdown", col, RowPlace(1, half, half / 2 + 5), "StartCountdown", Sfx::Pok, [one] {
    Note("TestTime.StartCountdown");
    one->StartCountdown();
  });
  Label("TestTimeTwo", col, RowPlace(2, half, -half / 2 - 5), "TestTimeTwo", 20, menu::kInk, TextAnchor::MiddleLeft,
        true);
  two->test = Label("TestTimeTwo Seconds", col, RowPlace(2, half, half / 2 + 5), "-", 20, menu::kGold,
                    TextAnchor::MiddleRight, true);
  DiagButton("TestTimeTwo StartTime", col, RowPlace(3, half, -half / 2 - 5), "StartTime", Sfx::Pok, [two] {
    Note("TestTimeTwo.StartTime");
    two->StartTime();
  });
}

// ---- Framework audio -------------------------------------------------------

void BuildAudioColumn(Transform* canvas) {
  Transform* col = Column(canvas, "Audio", 440, -330, 230, "FRAMEWORK AUDIO");
  auto* settings = col->gameObject().AddComponent<CorvaneGames::AudioManager::AudioSettings>();
  struct Channel {
    const char* label;
    UiArt::SpritePtr icon;
    engine::Ref<engine::Slider>* slider;
    engine::Ref<engine::Toggle>* toggle;
  };
  // Each entry points at the settings component's own fields, so the loop below wires the new
  // toggle and slider into it directly. A further channel needs just another entry here.
  const Channel channels[] = {{"MUSIC", UiArt::MusicOn(), &settings->musicSlider, &settings->musicToggle},
                              {"SFX", UiArt::SoundOn(), &settings->sfxSlider, &settings->sfxToggle}};
  int row = 0;
  for (const Channel& c : channels) {
    // The two channels lie at -72 and -124; the click buttons below them start from -190.
    const float y = -72 - 52 * static_cast<float>(row++);
    Label(std::string(c.label) + " Label", col, {kTopLeft, {24, y}, {90, 40}, {0, 0.5f}}, c.label, 20, menu::kInk,
          TextAnchor::MiddleLeft, true);
    *c.toggle = Switch(std::string(c.label) + " Toggle", col, {kTopLeft, {140, y}, {44, 44}}, menu::kInk, menu::kInk,
                       UiArt::ButtonDim(), c.icon);
    *c.slider = Bar(std::string(c.label) + " Volume", col, {kTopLeft, {290, y}, {190, 20}}, menu::kInk, menu::kGold,
                    UiArt::BarBack(), UiArt::BarFill(), true);
  }
  const Sfx clicks[] = {Sfx::Tok, Sfx::Pok, Sfx::Pueet, Sfx::Glenk};
  // Four buttons with three gaps of 8 share the width inside margins of 20: (400 - 40 - 24) / 4 =
  // 84. Their centres are at 62, 154, 246 and 338, so the last one ends at 380.
  const float w = (kColumnWidth - 40 - 3 * 8) / 4;
  for (int i = 0; i < 4; ++i) {
    const std::string name(ButtonAnimation::SoundName(clicks[i]));
    // The handler only writes the log line; the sound is the one given to the button as its press
    // feedback.
    DiagButton(
        name, col, {kTopLeft, {20 + w / 2 + (w + 8) * static_cast<float>(i), -190}, {w, kButtonHeight}}, name,
        clicks[i], [name] { DebugTest::Log("PlaySfx " + name, menu::kDim); }, UiArt::ButtonDim());
  }
}

// ---- Scene loader ----------------------------------------------------------

// A full-screen loading screen of its own for one loader, hidden until used.
FrameworkLoading* BuildLoader(Transform* canvas, const char* name, ChooseLoading mode, std::string_view title) {
  // The cover is returned active and spans the whole canvas, so BuildDiagnosticsScene has to hide
  // it once both loaders are made.
  auto* cover = Picture(std::string(name) + " Screen", canvas, {}, nullptr, Color::Rgb(18, 24, 38));
  cover->rectTransform()->Stretch();
  auto* root = &cover->transform();
  Label("Title", root, {kCenter, {0, 80}, {900, 60}}, title, 40, menu::kInk, TextAnchor::MiddleCenter, true);
  auto* bar = Bar("Bar", root, {kCenter, {0, -10}, {560, 34}}, Color::White(), Color::White(), UiArt::BarBack(),
                  UiArt::ProgressFill());
  bar->SetInteractable(false);
  auto* percent =
      Label("Persen", root, {kCenter, {0, -70}, {400, 50}}, "0%", 34, menu::kGold, TextAnchor::MiddleCenter, true);
  // The loader has an object of its own beside the cover. Were it on the cover, hiding the cover
  // would switch the loader off too.
  auto* loader = GameObject::Create(name, canvas)->AddComponent<FrameworkLoading>();
  loader->loadingScreen = &cover->gameObject();
  loader->sliderBar = bar;
  loader->textPersen = percent;
  loader->LoadingMode = mode;
  return loader;
}

// Both buttons load this same scene again, so the two modes can be compared by coming back to a
// fresh screen. The loaders must be built before this column, as the handlers keep their pointers.
void BuildLoaderColumn(Transform* canvas, FrameworkLoading* async, FrameworkLoading* timed) {
  Transform* col = Column(canvas, "Scene Loader", 860, -90, 180, "SCENE LOADER");
  DiagButton("LoadingScene", col, RowPlace(0), "LoadingScene (asynchronous)", Sfx::Pueet, [async] {
    Note("Loading: LoadingScene");
    async->LoadScene(kDiagnosticsScene);
  });
  DiagButton("LoadingCoroutine", col, RowPlace(1), "LoadingCoroutine (timed fill)", Sfx::Pueet, [timed] {
    Note("Loading: LoadingCoroutine");
    timed->LoadScene(kDiagnosticsScene);
  });
}

// ---- On-screen log ---------------------------------------------------------

void BuildLogColumn(Transform* canvas) {
  Transform* col = Column(canvas, "Log", 860, -290, 340, "DebugTest LOG");
  auto* log = col->gameObject().AddComponent<DebugTest>();
  // The label every line is written into first; each copy takes its text.
  auto* proto = Label("Line Template", col, {kTop, {0, -60}, {kColumnWidth - 30, 26}}, "", 17, menu::kInk,
                      TextAnchor::MiddleLeft);
  // The template is never meant to be seen; it only carries the text and colour for the next line.
  proto->gameObject().SetActive(false);
  auto* lines = Node("Lines", col, {kTop, {0, -60}, {kColumnWidth - 30, 26}});
  log->text = proto;
  log->parent = &lines->gameObject();
  // A Ref is captured instead of the bare pointer, so that the lambda can check whether the label
  // still exists.
  engine::Ref<engine::Text> source = proto;
  log->lineTemplate = [source](Transform* parent) -> GameObject* {
    // Newest on top: the older lines move down a row; those past the panel hide.
    const int count = parent ? parent->childCount() : 0;
    // Older lines move before the new one is created, so the new one stays at the top.
    for (int i = 0; i < count; ++i) {
      Transform* child = parent->GetChild(i);
      auto* rt = child->gameObject().GetComponent<engine::RectTransform>();
      if (!rt) continue;
      // A line is 34 high, and 4 more separate it from the next.
      rt->anchoredPosition.y -= 38;
      // The limit is -38 * 7 = -266. A line that has moved seven times sits exactly there and
      // still shows; the eighth move takes it to -304 and hides it.
      if (rt->anchoredPosition.y < -38.0f * kLogRows) child->gameObject().SetActive(false);
    }
    const engine::Text* from = source.get();
    auto* line = Label("Line", parent, {kCenter, {}, {kColumnWidth - 30, 34}}, from ? from->text() : "", 17,
                       from ? from->color() : menu::kInk, TextAnchor::MiddleLeft);
    return &line->gameObject();
  };
}

// Ad events and timer ends go to the on-screen log while the screen is open.
class DiagnosticsFeed : public engine::Component {
 protected:
  void OnEnable() override {
    using CorvaneGames::AdsManager::AdEvents;
    // The token must be kept, as OnDisable needs it to end this same subscription. The handler
    // captures nothing, so it does not depend on this component.
    token_ = AdEvents::Subscribe([](const CorvaneGames::AdsManager::AdEvent& e) {
      const AdEventLine line = DescribeAdEvent(e.format, e.network, e.event);
      DebugTest::Log(line.text, line.color);
    });
    if (auto* timers = CorvaneGames::TimeManager::TimeManager::instance.get())
      timers->OnCallbackCoroutine.Add(this, &DiagnosticsFeed::OnTimer);
  }
  void OnDisable() override {
    CorvaneGames::AdsManager::AdEvents::Unsubscribe(token_);
    // The manager is looked up again, not remembered from OnEnable, because it may be gone by now.
    if (auto* timers = CorvaneGames::TimeManager::TimeManager::instance.get())
      timers->OnCallbackCoroutine.Remove(this, &DiagnosticsFeed::OnTimer);
  }

 private:
  void OnTimer(float /*time*/, bool endTime, const std::string& name) {
    // The callback also reports timers that have not ended; logging those too would flood the few
    // rows of the log.
    if (endTime) DebugTest::Log("Waktu Berakhir : " + name, menu::kGold);
  }
  uint64_t token_ = 0;
};

}  // namespace

// For example, format "banner", network "UNITY" and event "loaded" give "UNITY banner: loaded" in
// the go colour. An event without a network is put down to "manager", and an empty format is left
// out. Events that neither list names keep the ordinary ink colour.
AdEventLine DescribeAdEvent(const std::string& format, const std::string& network, const std::string& event) {
  std::string text = network.empty() ? std::string("manager") : network;
  if (!format.empty()) text += " " + format;
  text += ": " + event;
  Color color = menu::kInk;
  if (event == "loaded" || event == "shown" || event == "earned" || event == "initialized") color = menu::kGo;
  if (event == "load-failed" || event == "show-failed" || event == "order-exhausted") color = Color::Rgb(240, 96, 80);
  return {text, color};
}

// A coroutine: each co_yield hands back a rising progress value, and the code after it runs only
// when the build is resumed. Locals such as `identity` and `canvas` live on across the steps.
engine::BuildSteps BuildDiagnosticsScene() {
  auto* cam = GameObject::Create("Main Camera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->SetBackgroundColor(Color::Rgb(20, 26, 40));
  // Opened straight from the command line, the ad settings start here (a
  // copy made when the menu came first removes itself).
  BuildAdsSettings();
  BuildFrameworkAudio();
  // Has to exist before the timer column is used and before the feed is enabled, since the feed
  // subscribes only if it finds an instance.
  GameObject::Create("Time Manager")->AddComponent<CorvaneGames::TimeManager::TimeManager>();
  auto* identity = GameObject::Create("Game Settings")->AddComponent<GameSettings>();
  co_yield 0.2f;

  GameObject* canvasObject = BuildCanvas();
  Transform* canvas = &canvasObject->transform();
  Label("Title", canvas, {kTop, {0, -44}, {600, 60}}, "DIAGNOSTICS", 40, menu::kInk, TextAnchor::MiddleCenter, true);
  DiagButton(
      "Menu", canvas, {kTopLeft, {90, -44}, {140, 52}}, "MENU", Sfx::Glenk,
      [] {
        // The framework's music belongs to this screen; the menu has its own.
        if (auto* audio = FrameworkAudio::instance.get()) audio->StopAllMusic();
        engine::SceneManager::LoadScene(0);
      },
      UiArt::ButtonStop());
  Label("Identity", canvas, {kBottom, {0, 22}, {1240, 30}},
        identity->product + "  |  " + identity->company + "  |  " + identity->packageName + "  |  version " +
            engine::FormatFloat(identity->version) + " (" + std::to_string(identity->versionCode) + ")",
        18, menu::kDim);
  // The log comes before the other columns, so that whatever they report already has a place to
  // go.
  BuildLogColumn(canvas);
  co_yield 0.4f;
  BuildAdsColumn(canvas);
  BuildTimerColumn(canvas);
  co_yield 0.6f;
  BuildAudioColumn(canvas);
  auto* async = BuildLoader(canvas, "Async Loader", ChooseLoading::LoadingScene, "LoadingScene");
  auto* timed = BuildLoader(canvas, "Timed Loader", ChooseLoading::LoadingCoroutine, "LoadingCoroutine");
  BuildLoaderColumn(canvas, async, timed);
  // Both covers stretch over the canvas, and left active they would hide the screen.
  async->loadingScreen->SetActive(false);
  timed->loadingScreen->SetActive(false);
  co_yield 0.8f;
  // Added last, because ad events may arrive as soon as it is enabled and go straight to the log.
  canvasObject->AddComponent<DiagnosticsFeed>();
  AdInspector::Ensure();
}
