// Which widget a pointer touches: the topmost raycast target in drawing
// order, only on active objects and enabled graphics, rotation and scale
// included, and never through a letterbox bar.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {

class HitTest : public test::UiFixture {
 protected:
  std::string NameAt(Vector2 canvasPoint) const {
    Graphic* g = EventSystem::RaycastGraphic(Px(canvasPoint));
    return g ? g->name() : "nothing";
  }
};

TEST_F(HitTest, TopmostIsTheLastDrawnAndSkipsWhatCannotBeHit) {
  auto* back = Panel("back", {640, 360}, {400, 400});
  auto* front = Panel("front", {640, 360}, {200, 200});
  auto* inner = Panel("inner", {0, 0}, {50, 50}, &back->transform());  // child of back, drawn before front
  (void)inner;
  EXPECT_EQ(NameAt({640, 360}), "front");
  EXPECT_EQ(NameAt({500, 360}), "back");
  EXPECT_EQ(NameAt({100, 100}), "nothing");

  struct Case {
    const char* what;
    std::function<void()> hide;
    std::function<void()> show;
  };
  Image* frontImage = front->GetComponent<Image>();
  const Case cases[] = {
      {"not a raycast target", [&] { frontImage->SetRaycastTarget(false); },
       [&] { frontImage->SetRaycastTarget(true); }},
      {"graphic disabled", [&] { frontImage->SetEnabled(false); }, [&] { frontImage->SetEnabled(true); }},
      {"object inactive", [&] { front->gameObject().SetActive(false); }, [&] { front->gameObject().SetActive(true); }},
  };
  for (const auto& c : cases) {
    c.hide();
    EXPECT_EQ(NameAt({640, 360}), "inner") << c.what;
    c.show();
    EXPECT_EQ(NameAt({640, 360}), "front") << c.what;
  }
  // An inactive parent hides its whole subtree.
  back->gameObject().SetActive(false);
  EXPECT_EQ(NameAt({500, 360}), "nothing");
}

TEST_F(HitTest, RotatedAndScaledRectsAreHitWhereTheyAreDrawn) {
  auto* needle = Panel("needle", {640, 360}, {400, 20});
  EXPECT_EQ(NameAt({820, 360}), "needle");
  EXPECT_EQ(NameAt({640, 540}), "nothing");
  needle->SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(NameAt({820, 360}), "nothing");
  EXPECT_EQ(NameAt({640, 540}), "needle");
  needle->SetLocalEulerAngles({0, 0, 45});
  EXPECT_EQ(NameAt({640 + 120, 360 + 120}), "needle");
  EXPECT_EQ(NameAt({640 + 120, 360 - 120}), "nothing");

  needle->SetLocalEulerAngles({0, 0, 0});
  needle->transform().SetLocalScale({1, 4, 1});  // 20 units tall becomes 80
  EXPECT_EQ(NameAt({640, 395}), "needle");
  needle->transform().SetLocalScale({0, 1, 1});  // squashed flat: covers nothing
  EXPECT_EQ(NameAt({640, 360}), "nothing");
}

TEST_F(HitTest, LetterboxBarsHitNothing) {
  Screen::SetSize(1024, 768);  // bars of 96 pixels above and below
  auto* full = Panel("full", {640, 360}, {1280, 720});
  full->sizeDelta = {1280, 2000};  // reaches far beyond the canvas
  EXPECT_EQ(EventSystem::RaycastGraphic({512, 50}), nullptr);
  EXPECT_EQ(EventSystem::RaycastGraphic({512, 720}), nullptr);
  EXPECT_NE(EventSystem::RaycastGraphic({512, 100}), nullptr);
  Screen::SetSize(0, 0);
  EXPECT_EQ(EventSystem::RaycastGraphic({0, 0}), nullptr);
}

TEST_F(HitTest, APressGoesToTheNearestWidgetAboveTheGraphicAndAPanelShieldsWhatIsBelow) {
  Button* button = MakeButton("button", {640, 360}, {300, 100});
  auto* label = RectTransform::Create("label", &button->transform());
  label->Stretch();
  label->gameObject().AddComponent<Text>();
  EXPECT_EQ(NameAt({640, 360}), "label");
  EXPECT_EQ(EventSystem::PressTargetAt(Px({640, 360})), &button->gameObject());

  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);

  // A full-screen panel drawn over the button takes the press and, having no
  // widget of its own, does nothing with it.
  auto* shield = Panel("shield", {640, 360}, {1280, 720});
  EXPECT_EQ(EventSystem::PressTargetAt(Px({640, 360})), nullptr);
  Tap({640, 360});
  EXPECT_EQ(clicks, 1);
  shield->GetComponent<Image>()->SetRaycastTarget(false);
  Tap({640, 360});
  EXPECT_EQ(clicks, 2);
}

// The hit test walks the interface from the top down and stops at the first
// graphic under the point; on a crowded, nested interface it must find what a
// walk of everything in drawing order finds last.
TEST_F(HitTest, TheTopDownSearchFindsTheLastDrawnGraphicOnANestedInterface) {
  // Panels nested up to three deep, some hidden in the ways that take a
  // graphic out of the test, some with a second graphic drawn over the first.
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  std::vector<RectTransform*> made;
  for (int i = 0; i < 60; ++i) {
    Transform* parent =
        made.empty() || next(3) == 0 ? nullptr : &made[next(static_cast<uint32_t>(made.size()))]->transform();
    if (parent && parent->depth() > 3) parent = nullptr;
    const Vector2 at{static_cast<float>(next(1280)), static_cast<float>(next(720))};
    const Vector2 size{static_cast<float>(40 + next(400)), static_cast<float>(40 + next(300))};
    RectTransform* rt =
        Panel("panel " + std::to_string(i), parent ? Vector2{at.x - 640, at.y - 360} : at, size, parent);
    if (next(4) == 0) rt->SetLocalEulerAngles({0, 0, static_cast<float>(next(90))});
    Image* image = rt->GetComponent<Image>();
    switch (next(8)) {
      case 0:
        image->SetRaycastTarget(false);
        break;
      case 1:
        image->SetEnabled(false);
        break;
      case 2:
        rt->gameObject().SetActive(false);
        break;
      case 3:
        rt->gameObject().AddComponent<Text>()->SetText("over");
        break;
      default:
        break;
    }
    made.push_back(rt);
  }
  auto lastDrawn = [&](Vector2 canvasPoint) {
    Graphic* top = nullptr;
    canvas->ForEachInDrawOrder([&](GameObject& go, const RectFrame& frame) {
      if (!frame.Contains(canvasPoint) || !go.GetComponent<RectTransform>()) return;
      for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget() && g->isActiveAndEnabled()) top = g;
    });
    return top;
  };
  int hits = 0;
  for (float x = 5; x < 1280; x += 37)
    for (float y = 5; y < 720; y += 29) {
      Graphic* expected = lastDrawn({x, y});
      hits += expected != nullptr;
      ASSERT_EQ(EventSystem::RaycastGraphic(Px({x, y})), expected) << "at " << x << ", " << y;
    }
  EXPECT_GT(hits, 100) << "the layout covers much of the screen";
}

TEST_F(HitTest, CanvasesAreSearchedFromTheHighestSortingOrder) {
  Panel("menu panel", {640, 360}, {200, 200});
  auto* overlayObject = GameObject::Create("Overlay");
  auto* overlay = overlayObject->AddComponent<Canvas>();
  auto* cover = RectTransform::Create("overlay panel", &overlayObject->transform());
  cover->Stretch();
  cover->gameObject().AddComponent<Image>();
  EXPECT_EQ(NameAt({640, 360}), "overlay panel");  // created later, same order
  canvas->SetSortingOrder(5);
  EXPECT_EQ(NameAt({640, 360}), "menu panel");
  EXPECT_EQ(NameAt({10, 10}), "overlay panel");  // nothing of the menu there
  EXPECT_EQ(Canvas::Of(*cover), overlay);
  EXPECT_EQ(Canvas::ForActiveScene(), overlay);  // first in drawing order now
  overlay->SetEnabled(false);
  EXPECT_EQ(NameAt({10, 10}), "nothing");
  EXPECT_EQ(Canvas::ForActiveScene(), canvas);
}

}  // namespace
