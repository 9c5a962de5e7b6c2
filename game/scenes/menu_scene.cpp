/*
 * Puts the menu together in one pass: a camera with its backdrop, then a single canvas holding the
 * top bar, five tabs, the settings panel, the promo dialogs and the quit question. The builders in
 * the anonymous namespace create widgets, wire their clicks and hand back the few pointers that
 * later steps need; BuildMenuScene calls them and joins the results. The order of its calls
 * matters, because later pieces take pointers from earlier ones and cover them on the canvas. Once
 * the build is over, the attached components and click listeners carry the menu.
 */
#include "game/scenes/menu_scene.h"

#include <string>

#include "game/audio/settings.h"
#include "game/content/content.h"
#include "game/level/autopilot.h"
#include "game/level/button_animation_car.h"
#include "game/menu/button_bawah_select.h"
#include "game/menu/pad_navigator.h"
#include "game/menu/quit_prompt.h"
#include "game/menu/score_menu.h"
#include "game/menu/star_menu.h"
#include "game/scenes/ads_objects.h"
#include "game/scenes/common_objects.h"
#include "game/scenes/diagnostics_scene.h"
#include "game/scenes/hide_after_start.h"
#include "game/scenes/level_pictures.h"
#include "game/scenes/menu_promo.h"
#include "game/scenes/menu_tabs.h"
#include "game/scenes/menu_theme.h"
#include "game/scenes/pictures_on_show.h"
#include "game/scenes/ui_art.h"
#include "game/scenes/ui_kit.h"
#include "game/scenes/world_looks.h"
#include "platform/render/camera.h"
#include "platform/system/application.h"

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using namespace ui;

namespace {

// The two top bar widgets that others need: the star text goes to StarMenu, and the settings
// button becomes the opener of the settings panel.
struct TopBar {
  engine::Text* starText = nullptr;
  engine::Button* settings = nullptr;
};

// Lays the bar out by fixed offsets that must fit the 1280-unit reference width. The wallet spans
// 16 to 436 and the title 442 to 802 (centre 640 - 18, width 360); the offer button built in
// menu_promo.cpp begins at 810. Widening one of them makes it run into its neighbour.
TopBar BuildTopBar(engine::Transform* canvas) {
  TopBar bar;
  auto* wallet = Picture("Wallet", canvas, {kTopLeft, {16, -14}, {420, 66}, {0, 1}}, UiArt::Panel(), menu::kPanel);
  auto* score = wallet->gameObject().AddComponent<ScoreMenu>();
  // Sized for the longest balances: seven digits of each currency.
  Picture("Coin Icon", &wallet->transform(), {kLeft, {34, 0}, {40, 40}}, UiArt::Coin(), menu::kInk);
  score->coinText = Label("Coins", &wallet->transform(), {kLeft, {60, 0}, {160, 50}, {0, 0.5f}}, "0", 28, menu::kInk,
                          TextAnchor::MiddleLeft, true);
  // The gem half starts where the coin label ends: that label runs from 60 to 220, this icon from
  // 226 to 262 and the gem label from 268 to 408, inside the wallet's 420.
  Picture("Gem Icon", &wallet->transform(), {kLeft, {244, 0}, {36, 36}}, UiArt::Gem(), menu::kInk);
  score->berlianText = Label("Gems", &wallet->transform(), {kLeft, {268, 0}, {140, 50}, {0, 0.5f}}, "0", 28, menu::kInk,
                             TextAnchor::MiddleLeft, true);

  // Room on its right for the offer and the campaign icon (menu_promo.cpp).
  auto* title = Label("Title", canvas, {kTop, {-18, -46}, {360, 70}}, "CRATE HAULER", 40, menu::kInk,
                      TextAnchor::MiddleCenter, true);
  title->SetRaycastTarget(true);  // five quick taps open the diagnostics screen
  AddDiagnosticsDoor(title->gameObject());

  // Placed from the right edge: the settings button takes 16 to 92, so 104 leaves a gap of 12. The
  // panel then reaches 284, just short of the campaign icon, which starts at 290.
  auto* stars = Picture("Stars", canvas, {kTopRight, {-104, -14}, {180, 66}, {1, 1}}, UiArt::Panel(), menu::kPanel);
  Picture("Star Icon", &stars->transform(), {kLeft, {36, 0}, {44, 44}}, UiArt::StarFull(), menu::kInk);
  bar.starText = Label("Star Text", &stars->transform(), {kLeft, {66, 0}, {108, 50}, {0, 0.5f}}, "0/0", 30, menu::kInk,
                       TextAnchor::MiddleLeft, true);
  bar.settings =
      PushButton("Settings Button", canvas, {kTopRight, {-16, -14}, {76, 66}, {1, 1}}, UiArt::Button(), menu::kInk);
  Picture("Icon", &bar.settings->transform(), {kCenter, {}, {46, 46}}, UiArt::Settings(), menu::kInk)
      ->SetRaycastTarget(false);
  return bar;
}

// Call it once per button: each call adds another animation component and another pair of
// listeners.
void Pressable(engine::Button* b) {
  auto* anim = b->gameObject().AddComponent<ButtonAnimationCar>();
  b->onPointerDown.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Down);
  b->onPointerUp.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Up);
}

// The prompt sits on an object of its own, beside the dialog and not on it, so hiding the dialog
// does not deactivate the prompt. The caller still has to fill `others` and connect Ask to a
// button.
QuitPrompt* BuildQuitPrompt(engine::Transform* canvas) {
  auto* prompt = GameObject::Create("Quit Prompt", canvas)->AddComponent<QuitPrompt>();
  auto* cover = Picture("Quit Dialog", canvas, {}, nullptr, Color::Rgb(10, 14, 24, 200));
  cover->rectTransform()->Stretch();
  auto* window = Picture("Window", &cover->transform(), {kCenter, {}, {520, 300}}, UiArt::Panel(), menu::kWindow);
  auto* w = &window->transform();
  Label("Question", w, {kTop, {0, -70}, {440, 70}}, "Quit?", 48, menu::kInk, TextAnchor::MiddleCenter, true);
  auto* yes = PushButton("Quit Yes", w, {kBottom, {-120, 70}, {200, 76}}, UiArt::ButtonStop(), menu::kInk, "YES", 32);
  auto* no = PushButton("Quit No", w, {kBottom, {120, 70}, {200, 76}}, UiArt::ButtonGo(), menu::kInk, "NO", 32);
  yes->onClick.AddCall(prompt, &QuitPrompt::Yes);
  no->onClick.AddCall(prompt, &QuitPrompt::No);
  for (auto* b : {yes, no}) Pressable(b);
  auto* pad = cover->gameObject().AddComponent<PadDialog>();
  pad->back = no;
  pad->first = no;  // a second press of A must not end the game
  prompt->dialog = &cover->gameObject();
  cover->gameObject().SetActive(false);
  return prompt;
}

// What BuildMenuScene needs afterwards: the panel, which the promo dialogs must not open over, and
// the quit button, which can be wired only once the quit prompt exists.
struct SettingsPanel {
  GameObject* panel = nullptr;
  engine::Button* quit = nullptr;  // desktop only; nullptr on a phone
};

// Builds the panel on a cover as large as the canvas, with the Settings component on that cover.
// The widgets come first, then their ranges, then the pointers in Settings, and the listeners
// last. `opener` is the top bar's button and must already exist.
SettingsPanel BuildSettingsPanel(engine::Transform* canvas, engine::Button* opener) {
  auto* cover = Picture("Settings Panel", canvas, {}, nullptr, Color::Rgb(10, 14, 24, 200));
  cover->rectTransform()->Stretch();
  auto* window = Picture("Window", &cover->transform(), {kCenter, {}, {620, 540}}, UiArt::Panel(), menu::kWindow);
  auto* w = &window->transform();
  Label("Title", w, {kTop, {0, -50}, {500, 60}}, "SETTINGS", 44, menu::kInk, TextAnchor::MiddleCenter, true);
  auto* settings = cover->gameObject().AddComponent<Settings>();
  Label("Music Label", w, {kCenter, {-170, 110}, {200, 50}}, "MUSIC", 30, menu::kInk, TextAnchor::MiddleLeft, true);
  // The switches' icons show only here: read when the panel first opens.
  auto* music = SwitchShownLater("Music Toggle", w, {kCenter, {-10, 110}, {64, 64}}, menu::kInk, menu::kInk,
                                 UiArt::ButtonDim(), UiArt::MusicOn, UiArt::MusicOff);
  auto* musicVolume = Bar("Music Volume", w, {kCenter, {160, 110}, {220, 24}}, menu::kInk, menu::kGold,
                          UiArt::BarBack(), UiArt::BarFill(), true);
  Label("Sound Label", w, {kCenter, {-170, 20}, {200, 50}}, "SOUNDS", 30, menu::kInk, TextAnchor::MiddleLeft, true);
  auto* sfx = SwitchShownLater("Sound Toggle", w, {kCenter, {-10, 20}, {64, 64}}, menu::kInk, menu::kInk,
                               UiArt::ButtonDim(), UiArt::SoundOn, UiArt::SoundOff);
  auto* sfxVolume = Bar("Sound Volume", w, {kCenter, {160, 20}, {220, 24}}, menu::kInk, menu::kGold, UiArt::BarBack(),
                        UiArt::BarFill(), true);
  BuildStoreButtons(w, -80);
  // The ranges are set before any listener is added, so a value changed by setting them does not
  // call into Settings.
  musicVolume->SetMinValue(0);
  musicVolume->SetMaxValue(1);
  sfxVolume->SetMinValue(0);
  sfxVolume->SetMaxValue(1);
  settings->musicSound = music;
  settings->volumeMusic = musicVolume;
  settings->sfxSound = sfx;
  settings->volumeSfx = sfxVolume;
  // The listeners drop the new value and call Settings without it. Settings has only its widget
  // pointers to go by, so those are assigned above, before the first call can come.
  music->onValueChanged.AddFor(settings, [settings](bool) { settings->Music(); });
  musicVolume->onValueChanged.AddFor(settings, [settings](float) { settings->VolumeMusic(); });
  sfx->onValueChanged.AddFor(settings, [settings](bool) { settings->Sfx(); });
  sfxVolume->onValueChanged.AddFor(settings, [settings](float) { settings->VolumeSfx(); });

  // A desktop game is left from inside it; a phone has its own way out.
  const bool desktop = !engine::Application::isMobilePlatform();
  // With two buttons, each 220 wide, centres at -130 and 130 leave a gap of 40 between them.
  // Without a quit button, this one moves to the middle.
  auto* close = PushButton("Close Settings", w, {kBottom, {desktop ? -130.0f : 0.0f, 54}, {220, 70}}, UiArt::ButtonGo(),
                           menu::kInk, "DONE", 30);
  GameObject* panel = &cover->gameObject();
  auto* pad = panel->AddComponent<PadDialog>();
  pad->back = close;
  pad->first = close;
  engine::Button* leave = nullptr;
  if (desktop) {
    leave = PushButton("Quit", w, {kBottom, {130, 54}, {220, 70}}, UiArt::ButtonStop(), menu::kInk, "QUIT", 30);
    // Only closes the settings. The same button gets a second listener in BuildMenuScene, which
    // asks the quit question, so the question does not appear with this panel still open behind
    // it.
    leave->onClick.AddFor(leave, [panel] { panel->SetActive(false); });
    Pressable(leave);
  }
  close->onClick.AddFor(close, [panel] { panel->SetActive(false); });
  opener->onClick.AddFor(opener, [panel] { panel->SetActive(true); });
  for (auto* b : {close, opener}) {
    auto* anim = b->gameObject().AddComponent<ButtonAnimationCar>();
    b->onPointerDown.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Down);
    b->onPointerUp.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Up);
  }
  // Started once (so the stored settings reach the widgets), then hidden.
  cover->gameObject().AddComponent<HideAfterStart>();
  return {panel, leave};
}

// The contents in `tabs` must be built already, since each button keeps a pointer to the one it
// stands for.
void BuildTabBar(engine::Transform* canvas, const MenuTabs& tabs) {
  struct Tab {
    const char* caption;
    GameObject* content;
  };
  // The position in this array sets both a tab's place on the bar and its number, so the order has
  // to match the numbering in MenuTabs. The loop's bound of 5 must change along with the entries.
  const Tab all[] = {{"GARAGE", tabs.garage},
                     {"VEHICLES", tabs.vehicles},
                     {"STAGES", tabs.stages},
                     {"LEVELS", tabs.levels},
                     {"SHOP", tabs.shop}};
  auto* bar = Picture("Tab Bar", canvas, {kBottom, {0, 0}, {1280, 96}, {0.5f, 0}}, nullptr, menu::kPanel);
  for (int i = 0; i < 5; ++i) {
    const int number = i + 1;
    // Five slots of 256 fill the bar's 1280: the centres run from -512 for the first tab to 512
    // for the last. Buttons 240 wide leave 16 between neighbours and 8 at either end.
    const float x = -512.0f + 256.0f * static_cast<float>(i);
    // The button's own picture is fully transparent and serves to take the press. What the player
    // sees are the two child pictures, normal and selected, which ignore presses and are handed to
    // the tab component.
    auto* button = PushButton(std::string("Tab ") + all[i].caption, &bar->transform(), {kCenter, {x, 0}, {240, 76}},
                              UiArt::Button(), Color::Rgb(0, 0, 0, 0));
    auto* normal = Picture("Background", &button->transform(), {kCenter, {}, {240, 76}}, UiArt::Button(), menu::kInk);
    auto* chosen = Picture("Selected", &button->transform(), {kCenter, {}, {240, 76}}, UiArt::ButtonWarn(), menu::kInk);
    normal->SetRaycastTarget(false);
    chosen->SetRaycastTarget(false);
    Label("Caption", &button->transform(), {kCenter, {}, {240, 76}}, all[i].caption, 28, menu::kInk,
          TextAnchor::MiddleCenter, true);
    auto* tab = button->gameObject().AddComponent<ButtonBawahSelect>();
    // The same 1-based number goes into the component and into the click's argument: GARAGE is 1
    // and SHOP is 5.
    tab->index = number;
    tab->selectButton = &chosen->gameObject();
    tab->BackgroundSelect = &normal->gameObject();
    tab->ObjectScroll = all[i].content;
    button->onClick.AddCall(tab, &ButtonBawahSelect::SelectButon, number);
    auto* anim = button->gameObject().AddComponent<ButtonAnimationCar>();
    button->onPointerDown.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Down);
    button->onPointerUp.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Up);
  }
}

}  // namespace

// New widgets have to respect the order here: canvas objects built later lie over earlier ones, so
// full-screen dialogs follow the bars and tabs.
void BuildMenuScene() {
  const GameContent& content = Content();
  BuildAdsSettings();
  BuildAudioManager();
  auto* cam = GameObject::Create("Main Camera");
  cam->transform().SetPosition({0, 2, -10});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(7);
  // The first stage gives the menu its sky colour and backdrop. With no stages in the content, a
  // default StageDef is used, because front() on an empty list is undefined.
  const StageDef stage = content.stages.empty() ? StageDef{} : content.stages.front();
  camera->SetBackgroundColor(stage.theme.skyTop);
  AddBackdrop(*cam, stage, {0, -4});

  GameObject* canvasObject = BuildCanvas();
  engine::Transform* canvas = &canvasObject->transform();
  const TopBar top = BuildTopBar(canvas);
  // The star counter comes before the level buttons: they read the total it stores.
  auto* starMenu = GameObject::Create("Star Menu", canvas)->AddComponent<StarMenu>();
  // All three fields are filled before BuildMenuTabs receives the star menu by reference.
  starMenu->StarLevel = content.starThresholds;
  starMenu->StarText = top.starText;
  starMenu->loadingTemplate = LoadingOverlayTemplate();
  const MenuTabs tabs = BuildMenuTabs(canvas, content, *starMenu);
  BuildTabBar(canvas, tabs);
  // The offer panel registers itself at creation; the wallet subscribes to it at its start.
  const PromoButtons promo = BuildPromoButtons(canvas, content);
  const SettingsPanel settings = BuildSettingsPanel(canvas, top.settings);
  BuildPromoDialogs(canvas, content, promo, settings.panel);
  // Built after the settings and promo dialogs, so it lies over them and the search below finds
  // them all.
  QuitPrompt* prompt = BuildQuitPrompt(canvas);
  // `true` includes inactive objects, which is needed because dialogs such as the offer and the
  // campaign are already hidden. The prompt's own dialog has a PadDialog too and is left out, so
  // it does not count as one of the others. A dialog created after this loop would be missing from
  // the list.
  for (PadDialog* other : canvasObject->GetComponentsInChildren<PadDialog>(true))
    if (&other->gameObject() != prompt->dialog.get()) prompt->others.push_back(other);
  // Null on a phone, where the settings panel has no quit button.
  if (settings.quit) settings.quit->onClick.AddCall(prompt, &QuitPrompt::Ask);
  canvasObject->AddComponent<PadNavigator>();
  BuildMusic(0);
  if (Autopilot::enabled) GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  AddLevelPictureWarmer();
  AddPictureLoader();  // last: see pictures_on_show.h
}
