/*
 * Builds the interface of a level on one canvas: counters, distance bar, fuel gauge, dials,
 * pedals, results and pause menu. The builders create pictures, labels and buttons, attach the
 * game component that drives them, and hand it the widgets it is to change. Presses go the other
 * way, from button events to methods of those components. The pause and results windows are not
 * made with the rest: their components receive a build function, which makes the window under the
 * canvas or the holder when it is first wanted. The order of the builder calls matters, because
 * later children of the canvas draw over earlier ones.
 */
#include "game/scenes/level_ui.h"

#include "game/driving/distance_slider.h"
#include "game/driving/gas_brake.h"
#include "game/driving/health_bar.h"
#include "game/driving/score.h"
#include "game/driving/speedometer.h"
#include "game/level/button_animation_car.h"
#include "game/level/panel_finish.h"
#include "game/level/pause_menu.h"
#include "game/level/pause_restart.h"
#include "game/menu/pad_navigator.h"
#include "game/scenes/common_objects.h"
#include "game/scenes/level_pictures.h"
#include "game/scenes/ui_art.h"
#include "game/scenes/ui_kit.h"
#include "platform/render/animator.h"

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using namespace ui;

namespace {

const Color kInk = Color::White();
const Color kPanel = Color::Rgb(26, 34, 52, 230);
const Color kWindow = Color::Rgb(30, 38, 58);  // dialogs: nothing shows through
// Where a needle picture turns: its hub, near the bottom of its rectangle.
engine::Vector2 NeedlePivot() {
  // The pivot is a fraction of the rectangle, so one value serves both needles although their
  // sizes differ: the fallback's 0.1 is 8.4 units up the 84-high speed needle and 7 up the 70-high
  // one. The fallback is used when there is no needle picture.
  auto needle = UiArt::Needle();
  return needle ? needle->pivot() : engine::Vector2{0.5f, 0.1f};
}

// Adds only the press animation; what the button does is wired to onClick by the caller. Call it
// once per button, since a second call would add a second component and run the animation calls
// twice.
void Pressable(engine::Button* button) {
  auto* anim = button->gameObject().AddComponent<ButtonAnimationCar>();
  button->onPointerDown.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Down);
  button->onPointerUp.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Up);
}

void BuildCounters(engine::Transform* canvas) {
  auto* box = Picture("Counters", canvas, {kTopLeft, {16, -16}, {330, 150}, {0, 1}}, UiArt::Panel(), kPanel);
  auto* root = &box->transform();
  auto* score = box->gameObject().AddComponent<Score>();
  Picture("Coin Icon", root, {kTopLeft, {38, -30}, {40, 40}}, UiArt::Coin(), kInk);
  // The labels are pinned by their left middle edge, so a growing number extends to the right and
  // keeps its distance from the icon. The zeros are placeholders for Score to replace.
  score->TextScore =
      Label("Coins", root, {kTopLeft, {70, -30}, {240, 40}, {0, 0.5f}}, "0", 32, kInk, TextAnchor::MiddleLeft, true);
  Picture("Gem Icon", root, {kTopLeft, {38, -75}, {40, 40}}, UiArt::Gem(), kInk);
  score->BerlianText =
      Label("Gems", root, {kTopLeft, {70, -75}, {240, 40}, {0, 0.5f}}, "0", 32, kInk, TextAnchor::MiddleLeft, true);
  Picture("Box Icon", root, {kTopLeft, {38, -120}, {36, 36}}, UiArt::Crate(), kInk);
  score->ScoreBox =
      Label("Boxes", root, {kTopLeft, {70, -120}, {60, 40}, {0, 0.5f}}, "0", 32, kInk, TextAnchor::MiddleLeft, true);
  score->myCount = Label("Box Count", root, {kTopLeft, {120, -120}, {120, 40}, {0, 0.5f}}, "/ 0", 28,
                         Color::Rgb(200, 210, 230), TextAnchor::MiddleLeft);
}

void BuildDistanceBar(engine::Transform* canvas) {
  // Between the counters and the fuel panel, clear of both.
  auto* bar = Bar("Distance Bar", canvas, {kTop, {-45, -34}, {380, 22}}, kInk, Color::Rgb(120, 220, 120),
                  UiArt::BarBack(), UiArt::BarFill());
  // The bar only displays a value, which comes from DistanceSlider and not from the player's
  // finger.
  bar->SetInteractable(false);
  auto* distance = bar->gameObject().AddComponent<DistanceSlider>();
  distance->slider = bar;
  distance->text =
      Label("Distance", canvas, {kTop, {-45, -68}, {300, 36}}, "0m", 28, kInk, TextAnchor::MiddleCenter, true);
}

void BuildFuelGauge(engine::Transform* canvas) {
  // The offset of 110 leaves room for the pause button in the same corner: that button covers 16
  // to 92 units from the right edge, so 18 units stay free between them.
  auto* frame = Picture("Fuel Frame", canvas, {kTopRight, {-110, -16}, {330, 64}, {1, 1}}, UiArt::Panel(), kPanel);
  Picture("Fuel Icon", &frame->transform(), {kLeft, {34, 0}, {44, 44}}, UiArt::FuelPump(), kInk);
  auto* bar = Bar("Fuel Gauge", &frame->transform(), {kLeft, {64, 0}, {250, 26}, {0, 0.5f}}, kInk,
                  Color::Rgb(0, 255, 0), UiArt::BarBack(), UiArt::BarFill());
  bar->SetInteractable(false);
  auto* gauge = bar->gameObject().AddComponent<HealthBar>();
  gauge->fill = FillOf(*bar);
  // Each colour stands with its position on the gauge, from 0 for empty to 1 for full: red, amber
  // at 0.45, green. Blended linearly, 0.725 lies halfway between the last two and gives about 155,
  // 210, 60. The second list keeps the colour opaque from end to end.
  gauge->gradient.SetKeys(
      {{Color::Rgb(230, 40, 30), 0.0f}, {Color::Rgb(250, 200, 40), 0.45f}, {Color::Rgb(60, 220, 80), 1.0f}},
      {{1.0f, 0.0f}, {1.0f, 1.0f}});
  // The frame ends 80 units below the top edge (16 + 64), so the marker at 86 sits just under it.
  // It is a child of the canvas, not of the frame, and starts hidden.
  auto* marker = Label("Low Fuel", canvas, {kTopRight, {-110, -86}, {330, 30}, {1, 1}}, "LOW FUEL", 26,
                       Color::Rgb(255, 80, 60), TextAnchor::MiddleCenter, true);
  marker->gameObject().SetActive(false);
  gauge->PomLow = &marker->gameObject();
}

void BuildGauges(engine::Transform* canvas) {
  auto* holder = Node("Gauges", canvas, {kBottom, {0, 44}, {380, 190}, {0.5f, 0}});
  auto* speedo = holder->gameObject().AddComponent<Speedometer>();
  auto* face = Picture("Speed Face", &holder->transform(), {kLeft, {95, 0}, {180, 180}}, UiArt::GaugeFace(), kInk);
  // The needle is anchored to the centre of the face and placed by its pivot, so its hub stays on
  // the centre while it turns.
  speedo->arrow =
      Picture("Speed Needle", &face->transform(), {kCenter, {}, {16, 84}, NeedlePivot()}, UiArt::Needle(), kInk)
          ->rectTransform();
  // Below the face, clear of its rim and its scale.
  speedo->speedLabel = Label("Speed", &holder->transform(), {kBottom, {-95, -20}, {160, 28}}, "0 km/h", 22, kInk,
                             TextAnchor::MiddleCenter, true);
  auto* rpmFace =
      Picture("Rpm Face", &holder->transform(), {kRight, {-95, 0}, {150, 150}}, UiArt::GaugeFaceRpm(), kInk);
  speedo->arrowrpm =
      Picture("Rpm Needle", &rpmFace->transform(), {kCenter, {}, {13, 70}, NeedlePivot()}, UiArt::Needle(), kInk)
          ->rectTransform();
  speedo->maxSpeed = 120;  // the face reads 0 to 120 km/h over its sweep
  // The two end angles lie 240 degrees apart. Spread evenly over 120 km/h that is 2 degrees per
  // km/h, with 60 km/h at angle 0. A face with another scale or sweep needs these values changed
  // with it.
  speedo->minSpeedArrowAngle = 120;
  speedo->maxSpeedArrowAngle = -120;
  speedo->MinSpeedRpm = 120;
  speedo->MaxSpeedRpm = -120;
}

void BuildPedals(engine::Transform* canvas) {
  // This node has no picture and only carries GasBrake. The pedals are children of the canvas, so
  // hiding or moving the node does not hide or move them.
  auto* pedals = Node("Pedals", canvas, {kBottom, {}, {1280, 10}, {0.5f, 0}});
  auto* gasBrake = pedals->gameObject().AddComponent<GasBrake>();
  auto* brake =
      PushButton("Brake Pedal", canvas, {kBottomLeft, {40, 30}, {200, 170}, {0, 0}}, UiArt::BrakePedal(), kInk);
  // Pedals are held, not clicked, so both the press and the release are reported; without the
  // release call GasBrake would not hear from the button that the pedal was let go.
  brake->onPointerDown.AddCall(gasBrake, &GasBrake::BrakeDown);
  brake->onPointerUp.AddCall(gasBrake, &GasBrake::BrakeUp);
  auto* gas = PushButton("Gas Pedal", canvas, {kBottomRight, {-40, 30}, {130, 250}, {1, 0}}, UiArt::GasPedal(), kInk);
  gas->onPointerDown.AddCall(gasBrake, &GasBrake::MajuDown);
  gas->onPointerUp.AddCall(gasBrake, &GasBrake::MajuUp);
}

// The menu's window, made when the menu first opens, in the place it always
// had: right after the pause button, so that it covers the button and all
// that comes before, and no overlay made later draws under it.
void BuildPauseWindow(PauseMenu& menu) {
  // PauseMenu sits on the canvas object itself, so its transform is the canvas.
  engine::Transform* canvas = &menu.transform();
  auto* cover = Picture("Pause Menu", canvas, {}, nullptr, Color::Rgb(10, 14, 24, 200));
  cover->rectTransform()->Stretch();
  if (auto* pause = menu.pauseButton.get())
    cover->transform().SetSiblingIndex(pause->transform().GetSiblingIndex() + 1);
  // The window and its buttons are children of the cover, so showing or hiding the cover is enough
  // for the whole menu.
  auto* window = Picture("Window", &cover->transform(), {kCenter, {}, {520, 420}}, UiArt::Panel(), kWindow);
  Label("Title", &window->transform(), {kTop, {0, -60}, {400, 60}}, "PAUSED", 48, kInk, TextAnchor::MiddleCenter, true);
  auto* restart = cover->gameObject().AddComponent<PauseRestart>();
  menu.panel = &cover->gameObject();
  menu.buttons = restart;
  auto* resume =
      PushButton("Resume", &window->transform(), {kCenter, {0, 40}, {320, 70}}, UiArt::ButtonGo(), kInk, "RESUME", 30);
  resume->onClick.AddCall(&menu, &PauseMenu::Close);
  auto* again = PushButton("Restart", &window->transform(), {kCenter, {0, -50}, {320, 70}}, UiArt::ButtonWarn(), kInk,
                           "RESTART", 30);
  again->onClick.AddCall(restart, &PauseRestart::Restart);
  auto* exit =
      PushButton("Exit", &window->transform(), {kCenter, {0, -140}, {320, 70}}, UiArt::ButtonStop(), kInk, "MENU", 30);
  exit->onClick.AddCall(restart, &PauseRestart::Exit);
  for (auto* b : {resume, again, exit}) Pressable(b);
  auto* pad = cover->gameObject().AddComponent<PadDialog>();
  pad->back = resume;  // B resumes, as Start and Esc do
  pad->first = resume;
  cover->gameObject().SetActive(false);  // the menu shows it
}

void BuildPauseMenu(engine::Transform* canvas) {
  auto* menu = canvas->gameObject().AddComponent<PauseMenu>();
  // The pause button comes before the menu's cover: paused, it is dimmed
  // with the level, and neither a tap nor the controller's focus reaches it.
  auto* pause = PushButton("Pause", canvas, {kTopRight, {-16, -16}, {76, 64}, {1, 1}}, UiArt::Button(), kInk);
  // The icon is left out of hit testing, so that a press on it reaches the button beneath.
  Picture("Icon", &pause->transform(), {kCenter, {}, {44, 44}}, UiArt::Pause(), kInk)->SetRaycastTarget(false);
  pause->onClick.AddCall(menu, &PauseMenu::Open);
  Pressable(pause);
  menu->pauseButton = &pause->gameObject();
  menu->build = BuildPauseWindow;
}

// The results' window and its opening, made when the panel first opens (under
// its holder, which keeps the panel's place among the interface).
void BuildResultsWindow(PanelFinish& panel) {
  // BuildResults put the Animator on the same object as the panel; the clip made below is bound to
  // it.
  auto* anim = panel.GetComponent<engine::Animator>();
  panel.loadingTemplate = LoadingOverlayTemplate();
  panel.starSprite = UiArt::StarFull();
  // The panel's level number must be set before this function runs, as the warmer takes it here.
  // With 4 it prepares the pictures for level 5, provided that Next may open that level.
  AddNextLevelPictureWarmer(panel.indexlevel);

  auto* dim = Picture("Dim", &panel.transform(), {}, nullptr, Color::Rgb(10, 14, 24, 170));
  dim->rectTransform()->Stretch();
  auto* window = Picture("Window", &dim->transform(), {kCenter, {}, {640, 520}}, UiArt::Panel(), kWindow);
  auto* w = &window->transform();
  Label("Title", w, {kTop, {0, -52}, {560, 60}}, "RESULTS", 46, kInk, TextAnchor::MiddleCenter, true);
  // The x values come out as -130, 0 and 130, with the middle star larger. All three start empty;
  // the full picture is handed over separately as starSprite.
  for (int i = 0; i < 3; ++i) {
    const float x = -130.0f + 130.0f * static_cast<float>(i);
    const float y = i == 1 ? -150.0f : -138.0f;
    const float size = i == 1 ? 120.0f : 100.0f;
    panel.starPanel[static_cast<size_t>(i)] =
        Picture("Star " + std::to_string(i + 1), w, {kTop, {x, y}, {size, size}}, UiArt::StarEmpty(), kInk);
  }
  // Three rows: the level's coins and gems, and the star total.
  auto row = [&](const char* icon, std::shared_ptr<engine::Sprite> sprite, const char* name, float y) {
    Picture(icon, w, {kCenter, {-110, y}, {46, 46}}, std::move(sprite), kInk);
    return Label(name, w, {kCenter, {-76, y}, {260, 46}, {0, 0.5f}}, "+0", 36, kInk, TextAnchor::MiddleLeft, true);
  };
  panel.textCoins = row("Coin Icon", UiArt::Coin(), "Coins", 0);
  panel.textBerlian = row("Gem Icon", UiArt::Gem(), "Gems", -56);
  panel.textStar = row("Total Icon", UiArt::StarFull(), "Star Total", -112);
  auto* next = PushButton("Next", w, {kBottom, {0, 60}, {300, 76}}, UiArt::ButtonGo(), kInk, "NEXT", 34);
  next->onClick.AddCall(&panel, &PanelFinish::NextLevel);
  Pressable(next);
  // No way back here: the level is over, and only next pays it.
  dim->gameObject().AddComponent<PadDialog>()->first = next;
  dim->gameObject().SetActive(false);
  // Next stays hidden until the clip's last step, so the player cannot leave before the score and
  // star steps have been called.
  next->gameObject().SetActive(false);

  // The opening: the panel pops in, then the score and the stars one by one.
  auto clip = engine::AnimationClip::Create();
  // The pop ends at 0.35, just before the score at 0.4; the stars follow 0.4 apart, and Next
  // appears 0.3 after the last one. The clip calls all three star methods whatever the result, so
  // it does not itself decide which stars were earned. When changing a time, keep Next last.
  clip->SetActiveAt(0, &dim->gameObject(), true)
      .LocalScale(&window->gameObject(), 0, 0.35f, {0.6f, 0.6f, 1}, {1, 1, 1}, engine::Ease::OutBack)
      .CallAt(0.4f, &panel, &PanelFinish::ScorePanel)
      .CallAt(0.8f, &panel, &PanelFinish::Star1)
      .CallAt(1.2f, &panel, &PanelFinish::Star2)
      .CallAt(1.6f, &panel, &PanelFinish::Star3)
      .SetActiveAt(1.9f, &next->gameObject(), true);
  if (anim) anim->BindBool("Finish", clip);
}

void BuildResults(engine::Transform* canvas) {
  auto* holder = Fill("Panel Finish", canvas);
  auto* panel = holder->gameObject().AddComponent<PanelFinish>();
  auto* anim = holder->gameObject().AddComponent<engine::Animator>();
  // The name must match the one BuildResultsWindow binds its clip to.
  anim->AddBool("Finish");
  panel->build = BuildResultsWindow;
}

}  // namespace

void BuildLevelInterface() {
  GameObject* canvasObject = BuildCanvas();
  engine::Transform* canvas = &canvasObject->transform();
  BuildCounters(canvas);
  BuildDistanceBar(canvas);
  BuildFuelGauge(canvas);
  BuildGauges(canvas);
  BuildPedals(canvas);
  // The results' holder comes before the pause button, so the button and the pause window placed
  // right after it lie above the results.
  BuildResults(canvas);
  BuildPauseMenu(canvas);
  // After the pause menu, so that a Start that opens it finds Resume focused in the same frame.
  canvasObject->AddComponent<PadNavigator>()->dialogsOnly = true;
}
