#pragma once
// A running scene with one canvas, the standard input hooks installed, and
// helpers that build widgets and drive pointers the way a player would.
#include <string>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/standard_hooks.h"
#include "tests/support/headless.h"

namespace test {

class UiFixture : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    engine::InstallStandardHooks();
    StartScene([this] {
      canvasObject = engine::GameObject::Create("Canvas");
      canvas = canvasObject->AddComponent<engine::Canvas>();
    });
  }

  // A rectangle of `size` canvas units centred at `center`, anchored to the
  // canvas's bottom-left corner, with an Image that pointers can hit.
  engine::RectTransform* Panel(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                               engine::Transform* parent = nullptr) {
    auto* rt = engine::RectTransform::Create(name, parent ? parent : &canvasObject->transform());
    if (!parent) rt->SetAnchors({0, 0}, {0, 0});
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    rt->gameObject().AddComponent<engine::Image>();
    return rt;
  }
  engine::Button* MakeButton(const std::string& name, engine::Vector2 center, engine::Vector2 size = {100, 100}) {
    return Panel(name, center, size)->gameObject().AddComponent<engine::Button>();
  }

  // Window pixels of a canvas point.
  engine::Vector2 Px(engine::Vector2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }

  static void Down(int id, engine::Vector2 px) { engine::Input::QueuePointerDown(id, px.x, px.y); }
  static void Move(int id, engine::Vector2 px) { engine::Input::QueuePointerMove(id, px.x, px.y); }
  static void Up(int id, engine::Vector2 px) { engine::Input::QueuePointerUp(id, px.x, px.y); }
  // Press and release at a canvas point, one frame each.
  void Tap(engine::Vector2 canvasPoint, int id = 0) {
    Down(id, Px(canvasPoint));
    Frames(1);
    Up(id, Px(canvasPoint));
    Frames(1);
  }

  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace test
