// Slider value rules, its change notifications, the fill and handle layout
// that shows the value, and dragging it with a pointer.
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {

// Builds the slider tree afresh for each test and records the values passed to onValueChanged.
// Both areas stretch over the slider, so an anchor fraction on fill or handle is the same fraction
// of the 400-unit track.
class Sliders : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A 400x40 slider centred on the canvas: track = the slider itself,
    // fill area and handle area fill it.
    auto* rt = Panel("slider", {640, 360}, {400, 40});
    slider = rt->gameObject().AddComponent<Slider>();
    auto* fillArea = RectTransform::Create("fill area", &rt->transform());
    fillArea->Stretch();
    fill = RectTransform::Create("fill", &fillArea->transform());
    // With no size of its own, the fill is exactly its anchor rectangle, so its width can be read
    // as the value.
    fill->sizeDelta = {0, 0};
    fill->gameObject().AddComponent<Image>();
    auto* handleArea = RectTransform::Create("handle area", &rt->transform());
    handleArea->Stretch();
    handle = RectTransform::Create("handle", &handleArea->transform());
    // 20 units wide around its anchor line. The zero adds nothing to the height, which comes from
    // the anchors.
    handle->sizeDelta = {20, 0};
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
  }
  // Window pixel at a fraction of the track.
  Vector2 Track(float t) const { return Px({440 + 400 * t, 360}); }

  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> changes;
};

struct ClampCase {
  float min, max;
  bool whole;
  float set;
  float expected;
  float normalized;
};

// GoogleTest finds this by argument lookup and names a failing case with it, so it must stay in
// the namespace of ClampCase.
void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << "set " << c.set << " on " << c.min << ".." << c.max << (c.whole ? " whole" : "");
}

class SliderClamp : public Sliders, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClamp, ValueStaysInRangeAndRoundsWhenWhole) {
  const ClampCase c = GetParam();
  // Range and rounding are in place before the value is set, so SetValue has to apply them all:
  // 3.6 on a whole 0..10 becomes 4, normalized 0.4. On -10..10, a value of 5 is 15 of 20 units, so
  // 0.75.
  slider->SetMinValue(c.min);
  slider->SetMaxValue(c.max);
  slider->SetWholeNumbers(c.whole);
  slider->SetValue(c.set);
  EXPECT_FLOAT_EQ(slider->value(), c.expected);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderClamp,
                         ::testing::Values(ClampCase{0, 100, false, 25, 25, 0.25f},
                                           ClampCase{0, 100, false, 150, 100, 1}, ClampCase{0, 100, false, -3, 0, 0},
                                           ClampCase{-10, 10, false, 5, 5, 0.75f},
                                           ClampCase{0, 10, true, 3.4f, 3, 0.3f}, ClampCase{0, 10, true, 3.6f, 4, 0.4f},
                                           ClampCase{0, 10, false, std::numeric_limits<float>::infinity(), 10, 1},
                                           ClampCase{5, 5, false, 7, 5, 0}));  // empty range

TEST_F(Sliders, NormalizedValueSetsThroughTheRange) {
  // The maximum goes up first, so that the minimum of 20 lands below it. Half of the 60-unit range
  // is then 20 + 30 = 50.
  slider->SetMaxValue(80);
  slider->SetMinValue(20);
  slider->SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(slider->value(), 50);
  slider->SetNormalizedValue(2);
  EXPECT_FLOAT_EQ(slider->value(), 80);
  // NaN compares false with both limits and would slip through a plain clamp, so both setters have
  // to ignore it and leave 80 standing.
  slider->SetValue(std::nanf(""));
  slider->SetNormalizedValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 80);
}

TEST_F(Sliders, ValueChangedIsRaisedOncePerRealChange) {
  slider->SetMaxValue(100);
  slider->SetValue(40);
  slider->SetValue(40);
  slider->SetValue(70);
  // The silent setter still stores 10, so the SetValue(10) after it is no change and adds nothing
  // to the list.
  slider->SetValueWithoutNotify(10);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  slider->SetValue(10);
  slider->SetValue(500);    // clamps to 100: one change
  slider->SetValue(600);    // still 100: none
  slider->SetMaxValue(50);  // pulls the value down with it
  EXPECT_EQ(changes, (std::vector<float>{40, 70, 100, 50}));
}

TEST_F(Sliders, FillAndHandleAnchorsFollowTheValueInEachDirection) {
  struct Case {
    Slider::Direction dir;
    Vector2 fillMin, fillMax, handleMin, handleMax;
  };
  // Anchors for a value of 0.25. The fill reaches from its starting edge to the value, while the
  // handle has both anchors on the value along the axis and spans 0..1 across it. The reversed
  // directions measure from the far edge, hence 1 - 0.25 = 0.75.
  const Case cases[] = {
      {Slider::Direction::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}},
      {Slider::Direction::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}},
      {Slider::Direction::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
      {Slider::Direction::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {1, 0.75f}},
  };
  // Set once, before the loop: each SetDirection has to lay out fill and handle again by itself.
  slider->SetValue(0.25f);
  for (const auto& c : cases) {
    slider->SetDirection(c.dir);
    EXPECT_EQ(fill->anchorMin, c.fillMin);
    EXPECT_EQ(fill->anchorMax, c.fillMax);
    EXPECT_EQ(handle->anchorMin, c.handleMin);
    EXPECT_EQ(handle->anchorMax, c.handleMax);
  }
  // The loop ends on TopToBottom, where the fill is as wide as the whole track, so the widths
  // below need a horizontal direction again.
  slider->SetDirection(Slider::Direction::LeftToRight);
  // A quarter of the 400-unit track starting at x = 440.
  EXPECT_FLOAT_EQ(fill->canvasRect().width, 100);
  EXPECT_FLOAT_EQ(handle->canvasRect().center().x, 540);
}

// A filled image does the cutting itself (50 of 200 is 0.25), so its anchors must cover the whole
// area. Anchors shrunk to the value as well would apply it twice.
TEST_F(Sliders, AFilledFillImageShowsTheValueByItsFillAmount) {
  auto* image = fill->GetComponent<Image>();
  image->SetType(Image::Type::Filled);
  slider->SetMaxValue(200);
  slider->SetValue(50);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  EXPECT_EQ(fill->anchorMin, (Vector2{0, 0}));
  EXPECT_EQ(fill->anchorMax, (Vector2{1, 1}));
}

TEST_F(Sliders, DraggingWithAPointerSetsTheValue) {
  slider->SetMaxValue(10);
  // Pointer events are only queued here, and the frame that follows delivers them. A quarter of
  // the track on 0..10 is 2.5.
  Down(0, Track(0.25f));
  Frames(1);
  EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
  Move(0, Track(0.8f));
  Frames(1);
  EXPECT_NEAR(slider->value(), 8, 1e-4f);
  Move(0, Px({1200, 700}));  // far past the end, off the slider
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  Up(0, Px({1200, 700}));
  Frames(1);
  Move(0, Track(0.1f));  // no longer pressed
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  // The changes are 2.5, 8 and 10. The release and the move after it add none.
  ASSERT_EQ(changes.size(), 3u);

  slider->SetWholeNumbers(true);
  slider->SetDirection(Slider::Direction::RightToLeft);
  // From right to left, 0.26 of the track counts as 0.74, which is 7.4 and rounds to 7. Press and
  // release arrive in the same frame, and the press must still count.
  Down(0, Track(0.26f));
  Up(0, Track(0.26f));
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 7);

  slider->SetInteractable(false);
  // On an interactable slider this press would give 1, so a value still at 7 shows that it was
  // ignored.
  Down(0, Track(0.9f));
  Up(0, Track(0.9f));
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 7);
}

TEST_F(Sliders, ATurnedSliderIsDraggedAlongItsOwnAxis) {
  slider->transform().SetLocalRotationZ(90);  // now runs from bottom to top on screen
  slider->SetMaxValue(1);
  // The turned track runs from y = 160 to 560, so 460 is 300 of 400 units along it, or 0.75. The
  // point lies outside the unturned 40-unit-high bar, so the hit test must follow the rotation
  // too.
  Down(0, Px({640, 360 + 100}));
  Up(0, Px({640, 360 + 100}));
  Frames(1);
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
}

}  // namespace
