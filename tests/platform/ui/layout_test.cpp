// Where widgets land: anchors, pivots and sizes of nested rectangles, the
// letterboxed mapping to the window, and corners of rotated, scaled rects.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void ExpectRect(Rect actual, Rect expected, const char* what) {
  ExpectNear(actual.min(), expected.min(), what);
  ExpectNear(actual.size(), expected.size(), what);
}

struct WindowCase {
  int width, height;
  float scale;
  Vector2 offset;  // window pixels of the canvas's top-left corner
};

class Layout : public test::UiFixture {
 protected:
  // parent: 400x200 centred, moved by (100, 50)
  // child: bottom half of parent, 10/5 units in from its bottom-left, 20x10 smaller
  // grandchild: 50x30 hanging from the child's top-right corner, 5 units in
  void Build() {
    parent = RectTransform::Create("parent", &canvasObject->transform());
    parent->sizeDelta = {400, 200};
    parent->anchoredPosition = {100, 50};
    child = RectTransform::Create("child", &parent->transform());
    child->SetAnchors({0, 0}, {1, 0.5f});
    child->pivot = {0, 0};
    child->sizeDelta = {-20, -10};
    child->anchoredPosition = {10, 5};
    grandchild = RectTransform::Create("grandchild", &child->transform());
    grandchild->SetAnchors({1, 1}, {1, 1});
    grandchild->pivot = {1, 1};
    grandchild->sizeDelta = {50, 30};
    grandchild->anchoredPosition = {-5, -5};
  }
  RectTransform* parent = nullptr;
  RectTransform* child = nullptr;
  RectTransform* grandchild = nullptr;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class NestedLayout : public Layout, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(NestedLayout, CanvasUnitsAreTheSameAtEveryWindowSizeAndMapThroughTheLetterbox) {
  const WindowCase w = GetParam();
  Screen::SetSize(w.width, w.height);
  Build();

  ExpectRect(parent->canvasRect(), {540, 310, 400, 200}, "parent");
  ExpectRect(child->canvasRect(), {550, 315, 380, 90}, "child");
  ExpectRect(grandchild->canvasRect(), {875, 370, 50, 30}, "grandchild");
  // Relative to its own pivot (its top-right corner).
  ExpectRect(grandchild->rect(), {-50, -30, 50, 30}, "grandchild local");

  const CanvasMapping m = canvas->mapping();
  EXPECT_NEAR(m.scale, w.scale, 1e-5f);
  ExpectNear(m.offset, w.offset, "offset");
  // Canvas y grows upwards, window y downwards.
  ExpectNear(grandchild->ScreenPoint({0, 1}), {w.offset.x + 875 * w.scale, w.offset.y + (720 - 400) * w.scale},
             "grandchild top-left in pixels");
  ExpectNear(canvas->ScreenToCanvas(canvas->CanvasToScreen({123, 456})), {123, 456}, "round trip");
}

INSTANTIATE_TEST_SUITE_P(Windows, NestedLayout,
                         ::testing::Values(WindowCase{1280, 720, 1.0f, {0, 0}},            // reference
                                           WindowCase{1920, 1080, 1.5f, {0, 0}},           // 16:9
                                           WindowCase{1024, 768, 0.8f, {0, 96}},           // 4:3, bars top and bottom
                                           WindowCase{2560, 1080, 1.5f, {320, 0}},         // wider, bars left and right
                                           WindowCase{720, 1280, 0.5625f, {0, 437.5f}}));  // portrait phone

TEST_F(Layout, ChildOfAnObjectWithoutRectTransformOrWithoutParentFillsTheCanvas) {
  auto* plain = GameObject::Create("plain", &canvasObject->transform());
  plain->transform().SetLocalScale({3, 3, 1});  // ignored: it is not a widget
  auto* under = RectTransform::Create("under plain", &plain->transform());
  under->Stretch();
  auto* root = RectTransform::Create("no parent");
  root->Stretch();
  ExpectRect(under->canvasRect(), {0, 0, 1280, 720}, "under plain object");
  ExpectRect(root->canvasRect(), {0, 0, 1280, 720}, "root");
  // The canvas object's own rectangle is the canvas, whatever its RectTransform says.
  auto* canvasRt = canvasObject->AddComponent<RectTransform>();
  canvasRt->sizeDelta = {10, 10};
  ExpectRect(canvasRt->canvasRect(), {0, 0, 1280, 720}, "canvas object");
}

// A widget remembers whether its own object has a Canvas (a nested canvas is
// laid out as the whole canvas); the answer must follow a canvas added to it,
// one destroyed (passed over at once, freed at the end of the frame) and one
// added again, and the hit test with it.
TEST_F(Layout, AWidgetLaysOutAsTheWholeCanvasExactlyWhileItHasACanvasOfItsOwn) {
  Build();
  const Rect own = child->canvasRect();
  const Rect whole{0, 0, 1280, 720};
  ExpectRect(child->canvasRect(), own, "laid out in its parent");
  auto* nested = child->gameObject().AddComponent<Canvas>();
  ExpectRect(child->canvasRect(), whole, "a canvas of its own");
  ExpectRect(grandchild->canvasRect(), {1280 - 5 - 50, 720 - 5 - 30, 50, 30}, "its child hangs from the whole canvas");
  Destroy(nested);
  ExpectRect(child->canvasRect(), own, "a destroyed canvas counts no more");
  Frames(1);
  ExpectRect(child->canvasRect(), own, "nor once it is freed");
  child->gameObject().AddComponent<Canvas>();
  ExpectRect(child->canvasRect(), whole, "a new one counts again");
  GameObject::Create("Elsewhere")->AddComponent<Canvas>();
  ExpectRect(parent->canvasRect(), {640 - 200 + 100, 360 - 100 + 50, 400, 200}, "one elsewhere changes nothing here");
}

TEST_F(Layout, CornersFollowRotationAndScaleOfTheRectAndItsParents) {
  auto* bar = RectTransform::Create("bar", &canvasObject->transform());
  bar->sizeDelta = {200, 100};
  bar->SetLocalEulerAngles({0, 0, 90});
  const auto c = bar->GetWorldCorners();
  ExpectNear(c[0], {690, 260}, "bottom-left");
  ExpectNear(c[1], {590, 260}, "top-left");
  ExpectNear(c[2], {590, 460}, "top-right");
  ExpectNear(c[3], {690, 460}, "bottom-right");
  ExpectRect(bar->canvasRect(), {590, 260, 100, 200}, "bounds of the turned bar");

  // A parent scaled 2x sideways stretches and moves its children with it.
  auto* holder = RectTransform::Create("holder", &canvasObject->transform());
  holder->transform().SetLocalScale({2, 1, 1});
  auto* kid = RectTransform::Create("kid", &holder->transform());
  kid->sizeDelta = {10, 10};
  kid->anchoredPosition = {50, 0};
  ExpectRect(kid->canvasRect(), {730, 355, 20, 10}, "scaled child");
}

TEST_F(Layout, OffsetsMoveOneEdgeAndKeepTheOther) {
  auto* rt = RectTransform::Create("panel", &canvasObject->transform());
  rt->Stretch();
  rt->pivot = {0.25f, 0.75f};
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  ExpectRect(rt->canvasRect(), {10, 20, 1240, 660}, "inset panel");
  ExpectNear(rt->offsetMin(), {10, 20}, "offsetMin");
  ExpectNear(rt->offsetMax(), {-30, -40}, "offsetMax");
}

TEST(CanvasMappingTest, BarsAreOffTheCanvasAndAMinimisedWindowShowsNothing) {
  const auto m = CanvasMapping::For({1280, 720}, 1024, 768);
  EXPECT_FALSE(m.OnCanvas({512, 50}));  // top bar
  EXPECT_TRUE(m.OnCanvas({512, 100}));
  EXPECT_FALSE(m.OnCanvas({512, 700}));  // bottom bar
  ExpectRect(m.viewport(), {0, 96, 1024, 576}, "viewport");
  const auto gone = CanvasMapping::For({1280, 720}, 0, 0);
  EXPECT_FALSE(gone.valid());
  EXPECT_FALSE(gone.OnCanvas({0, 0}));
}

}  // namespace
