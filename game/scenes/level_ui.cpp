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
#include "game/scenes/common_objects.h"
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
const Color kAccent = Color::Rgb(255, 196, 40);

void Pressable(engine::Button* button) {
  auto* anim = button->gameObject().AddComponent<ButtonAnimationCar>();
  button->onPointerDown.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Down);
  button->onPointerUp.AddCall(anim, &ButtonAnimationCar::Animation_Klik_Up);
}

void BuildCounters(engine::Transform* canvas) {
  auto* box = Picture("Counters", canvas, {kTopLeft, {16, -16}, {330, 150}, {0, 1}}, UiArt::Panel(), kPanel);
  auto* root = &box->transform();
  auto* score = box->gameObject().AddComponent<Score>();
  Picture("Coin Icon", root, {kTopLeft, {38, -30}, {40, 40}}, UiArt::Coin(), kAccent);
  score->TextScore = Label("Coins", root, {kTopLeft, {70, -30}, {240, 40}, {0, 0.5f}}, "0", 32, kInk, TextAnchor::MiddleLeft, true);
  Picture("Gem Icon", root, {kTopLeft, {38, -75}, {36, 36}}, UiArt::Gem(), Color::Rgb(90, 200, 255));
  score->BerlianText = Label("Gems", root, {kTopLeft, {70, -75}, {240, 40}, {0, 0.5f}}, "0", 32, kInk, TextAnchor::MiddleLeft, true);
  Picture("Box Icon", root, {kTopLeft, {38, -120}, {36, 36}}, UiArt::Crate(), Color::Rgb(176, 122, 66));
  score->ScoreBox = Label("Boxes", root, {kTopLeft, {70, -120}, {60, 40}, {0, 0.5f}}, "0", 32, kInk, TextAnchor::MiddleLeft, true);
  score->myCount = Label("Box Count", root, {kTopLeft, {120, -120}, {120, 40}, {0, 0.5f}}, "/ 0", 28, Color::Rgb(200, 210, 230),
                         TextAnchor::MiddleLeft);
}

void BuildDistanceBar(engine::Transform* canvas) {
  auto* bar = Bar("Distance Bar", canvas, {kTop, {0, -34}, {420, 22}}, Color::Rgb(30, 40, 60, 200),
                  Color::Rgb(120, 220, 120), UiArt::BarBack(), UiArt::BarFill());
  bar->SetInteractable(false);
  auto* distance = bar->gameObject().AddComponent<DistanceSlider>();
  distance->slider = bar;
  distance->text = Label("Distance", canvas, {kTop, {0, -68}, {300, 36}}, "0m", 28, kInk, TextAnchor::MiddleCenter, true);
}

void BuildFuelGauge(engine::Transform* canvas) {
  auto* frame = Picture("Fuel Frame", canvas, {kTopRight, {-110, -16}, {330, 64}, {1, 1}}, UiArt::Panel(), kPanel);
  Picture("Fuel Icon", &frame->transform(), {kLeft, {34, 0}, {40, 40}}, UiArt::FuelPump(), Color::Rgb(230, 70, 60));
  auto* bar = Bar("Fuel Gauge", &frame->transform(), {kLeft, {64, 0}, {250, 26}, {0, 0.5f}}, Color::Rgb(20, 26, 40),
                  Color::Rgb(0, 255, 0), UiArt::BarBack(), UiArt::BarFill());
  bar->SetInteractable(false);
  auto* gauge = bar->gameObject().AddComponent<HealthBar>();
  gauge->fill = FillOf(*bar);
  gauge->gradient.SetKeys({{Color::Rgb(230, 40, 30), 0.0f}, {Color::Rgb(250, 200, 40), 0.45f}, {Color::Rgb(60, 220, 80), 1.0f}},
                          {{1.0f, 0.0f}, {1.0f, 1.0f}});
  auto* marker = Label("Low Fuel", canvas, {kTopRight, {-110, -86}, {330, 30}, {1, 1}}, "LOW FUEL", 26,
                       Color::Rgb(255, 80, 60), TextAnchor::MiddleCenter, true);
  marker->gameObject().SetActive(false);
  gauge->PomLow = &marker->gameObject();
}

void BuildGauges(engine::Transform* canvas) {
  auto* holder = Node("Gauges", canvas, {kBottom, {0, 16}, {380, 190}, {0.5f, 0}});
  auto* speedo = holder->gameObject().AddComponent<Speedometer>();
  auto* face = Picture("Speed Face", &holder->transform(), {kLeft, {95, 0}, {180, 180}}, UiArt::GaugeFace(), Color::Rgb(30, 36, 52));
  speedo->arrow = Picture("Speed Needle", &face->transform(), {kCenter, {}, {12, 80}, {0.5f, 0.08f}}, UiArt::Needle(),
                          Color::Rgb(255, 80, 60))->rectTransform();
  speedo->speedLabel = Label("Speed", &face->transform(), {kBottom, {0, 30}, {160, 34}}, "0 km/h", 24, kInk);
  auto* rpmFace = Picture("Rpm Face", &holder->transform(), {kRight, {-95, 0}, {150, 150}}, UiArt::GaugeFace(), Color::Rgb(30, 36, 52));
  speedo->arrowrpm = Picture("Rpm Needle", &rpmFace->transform(), {kCenter, {}, {10, 64}, {0.5f, 0.08f}}, UiArt::Needle(),
                             kAccent)->rectTransform();
  Label("Rpm", &rpmFace->transform(), {kBottom, {0, 26}, {120, 30}}, "RPM", 20, Color::Rgb(200, 210, 230));
  speedo->maxSpeed = 60;
  speedo->minSpeedArrowAngle = 120;
  speedo->maxSpeedArrowAngle = -120;
  speedo->MinSpeedRpm = 110;
  speedo->MaxSpeedRpm = -110;
}

void BuildPedals(engine::Transform* canvas) {
  auto* pedals = Node("Pedals", canvas, {kBottom, {}, {1280, 10}, {0.5f, 0}});
  auto* gasBrake = pedals->gameObject().AddComponent<GasBrake>();
  auto* brake = PushButton("Brake Pedal", canvas, {kBottomLeft, {40, 30}, {170, 210}, {0, 0}}, UiArt::BrakePedal(),
                           Color::Rgb(200, 60, 50), "BRAKE", 26);
  brake->onPointerDown.AddCall(gasBrake, &GasBrake::BrakeDown);
  brake->onPointerUp.AddCall(gasBrake, &GasBrake::BrakeUp);
  auto* gas = PushButton("Gas Pedal", canvas, {kBottomRight, {-40, 30}, {170, 250}, {1, 0}}, UiArt::GasPedal(),
                         Color::Rgb(60, 170, 80), "GAS", 26);
  gas->onPointerDown.AddCall(gasBrake, &GasBrake::MajuDown);
  gas->onPointerUp.AddCall(gasBrake, &GasBrake::MajuUp);
}

void BuildPauseMenu(engine::Transform* canvas) {
  auto* cover = Picture("Pause Menu", canvas, {}, nullptr, Color::Rgb(10, 14, 24, 200));
  cover->rectTransform()->Stretch();
  auto* window = Picture("Window", &cover->transform(), {kCenter, {}, {520, 420}}, UiArt::Panel(), kPanel);
  Label("Title", &window->transform(), {kTop, {0, -60}, {400, 60}}, "PAUSED", 48, kInk, TextAnchor::MiddleCenter, true);
  auto* restart = cover->gameObject().AddComponent<PauseRestart>();
  auto* menu = canvas->gameObject().AddComponent<PauseMenu>();
  menu->panel = &cover->gameObject();
  menu->buttons = restart;
  auto* resume = PushButton("Resume", &window->transform(), {kCenter, {0, 40}, {320, 70}}, UiArt::Button(), Color::Rgb(60, 170, 80), "RESUME", 30);
  resume->onClick.AddCall(menu, &PauseMenu::Close);
  auto* again = PushButton("Restart", &window->transform(), {kCenter, {0, -50}, {320, 70}}, UiArt::Button(), Color::Rgb(240, 160, 40), "RESTART", 30);
  again->onClick.AddCall(restart, &PauseRestart::Restart);
  auto* exit = PushButton("Exit", &window->transform(), {kCenter, {0, -140}, {320, 70}}, UiArt::Button(), Color::Rgb(200, 60, 50), "MENU", 30);
  exit->onClick.AddCall(restart, &PauseRestart::Exit);
  for (auto* b : {resume, again, exit}) Pressable(b);
  cover->gameObject().SetActive(false);

  auto* pause = PushButton("Pause", canvas, {kTopRight, {-16, -16}, {76, 64}, {1, 1}}, UiArt::Pause(), Color::Rgb(60, 80, 120), "II", 30);
  pause->onClick.AddCall(menu, &PauseMenu::Open);
  Pressable(pause);
}

void BuildResults(engine::Transform* canvas) {
  auto* holder = Fill("Panel Finish", canvas);
  auto* panel = holder->gameObject().AddComponent<PanelFinish>();
  auto* anim = holder->gameObject().AddComponent<engine::Animator>();
  panel->loadingTemplate = LoadingOverlayTemplate();
  panel->starSprite = UiArt::StarFull();

  auto* dim = Picture("Dim", &holder->transform(), {}, nullptr, Color::Rgb(10, 14, 24, 170));
  dim->rectTransform()->Stretch();
  auto* window = Picture("Window", &dim->transform(), {kCenter, {}, {640, 470}}, UiArt::Panel(), kPanel);
  auto* w = &window->transform();
  Label("Title", w, {kTop, {0, -52}, {560, 60}}, "RESULTS", 46, kInk, TextAnchor::MiddleCenter, true);
  for (int i = 0; i < 3; ++i) {
    const float x = -130.0f + 130.0f * static_cast<float>(i);
    const float y = i == 1 ? -140.0f : -128.0f;
    panel->starPanel[static_cast<size_t>(i)] =
        Picture("Star " + std::to_string(i + 1), w, {kTop, {x, y}, {i == 1 ? 120.0f : 100.0f, i == 1 ? 120.0f : 100.0f}},
                UiArt::StarEmpty(), Color::White());
  }
  Picture("Coin Icon", w, {kCenter, {-120, -30}, {44, 44}}, UiArt::Coin(), kAccent);
  panel->textCoins = Label("Coins", w, {kCenter, {30, -30}, {240, 44}, {0.5f, 0.5f}}, "+0", 36, kInk, TextAnchor::MiddleLeft, true);
  Picture("Gem Icon", w, {kCenter, {-120, -84}, {40, 40}}, UiArt::Gem(), Color::Rgb(90, 200, 255));
  panel->textBerlian = Label("Gems", w, {kCenter, {30, -84}, {240, 44}}, "+0", 36, kInk, TextAnchor::MiddleLeft, true);
  Picture("Total Icon", w, {kCenter, {-120, -138}, {40, 40}}, UiArt::StarFull(), kAccent);
  panel->textStar = Label("Star Total", w, {kCenter, {30, -138}, {240, 44}}, "0", 36, kInk, TextAnchor::MiddleLeft, true);
  auto* next = PushButton("Next", w, {kBottom, {0, 56}, {300, 76}}, UiArt::Button(), Color::Rgb(60, 170, 80), "NEXT", 34);
  next->onClick.AddCall(panel, &PanelFinish::NextLevel);
  Pressable(next);
  dim->gameObject().SetActive(false);
  next->gameObject().SetActive(false);

  // The opening: the panel pops in, then the score and the stars one by one.
  auto clip = engine::AnimationClip::Create();
  clip->SetActiveAt(0, &dim->gameObject(), true)
      .LocalScale(&window->gameObject(), 0, 0.35f, {0.6f, 0.6f, 1}, {1, 1, 1}, engine::Ease::OutBack)
      .CallAt(0.4f, panel, &PanelFinish::ScorePanel)
      .CallAt(0.8f, panel, &PanelFinish::Star1)
      .CallAt(1.2f, panel, &PanelFinish::Star2)
      .CallAt(1.6f, panel, &PanelFinish::Star3)
      .SetActiveAt(1.9f, &next->gameObject(), true);
  anim->AddBool("Finish");
  anim->BindBool("Finish", clip);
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
  BuildResults(canvas);
  BuildPauseMenu(canvas);
}
