// Text labels: rendered once and kept until what they show changes, and a
// missing font costs one error line, never a crash.
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "tests/platform/render/backend_fixture.h"

namespace backendtest {
namespace {

using namespace engine;

class TextDrawing : public HostFixture {
 protected:
  // The rectangle is 800x200 around 640, 360: x 240 to 1040, y 260 to 460. InkIn and the alignment
  // test scan these same bounds, so change them together.
  Text* MakeLabel(const std::string& text) {
    auto* label = Widget("Label", {640, 360}, {800, 200})->gameObject().AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(48);
    label->SetColor(Color::White());
    return label;
  }
  // Pixels in the label's rectangle that are not the background.
  int InkIn(const ImageRGBA& shot) {
    int ink = 0;
    // The upper edge, y = 460, comes first because pixel rows count downwards.
    const Vector2 from = Px({240, 460}), to = Px({1040, 260});
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x)
        if (!Near(At(shot, x, y), Of(kBackground), 2)) ++ink;
    return ink;
  }
};

TEST_F(TextDrawing, LabelIsRenderedAgainOnlyWhenWhatItShowsChanges) {
  OpenHost(640, 360);
  Text* label = nullptr;
  StartCanvasScene([&] { label = MakeLabel("Score 100"); });
  Frames(3);
  const uint64_t renders = host.renderStats().textRenders;
  EXPECT_EQ(renders, 1u);
  Frames(10);
  label->SetText("Score 100");  // the same text, as a label rewritten every frame does
  // A new colour must not cause a new rendering either, unlike the text and the bold style changed
  // below.
  label->SetColor(Color::Rgb(255, 0, 0));
  Frames(10);
  EXPECT_EQ(host.renderStats().textRenders, renders);

  label->SetText("Score 200");
  Frames(2);
  // Two frames but one more rendering: the cost is per change, not per frame.
  EXPECT_EQ(host.renderStats().textRenders, renders + 1);
  label->SetBold(true);
  Frames(2);
  EXPECT_EQ(host.renderStats().textRenders, renders + 2);
  EXPECT_EQ(host.renderStats().textLabels, 1u);
}

TEST_F(TextDrawing, EachLineOfAMultiLineLabelIsDrawn) {
  OpenHost(640, 360);
  Text* label = nullptr;
  StartCanvasScene([&] { label = MakeLabel("Level"); });
  label->SetAlignment(TextAnchor::UpperCenter);
  // The one-line count is the measure for the second shot. If the second line were lost, twoLines
  // would stay near oneLine instead of doubling; the tolerance is a fifth of a line.
  const int oneLine = InkIn(Shot());
  label->SetText("Level\nLevel");
  const int twoLines = InkIn(Shot());
  EXPECT_GT(oneLine, 50);
  EXPECT_NEAR(twoLines, 2 * oneLine, oneLine / 5.0);
}

TEST_F(TextDrawing, AlignmentPlacesTheTextInItsRectangle) {
  OpenHost(640, 360);
  Text* label = nullptr;
  StartCanvasScene([&] { label = MakeLabel("Go"); });
  // Ink in the left and right fifths of the 800-unit rectangle.
  const auto sides = [&](const ImageRGBA& shot) {
    int left = 0, right = 0;
    for (int y = static_cast<int>(Px({0, 460}).y); y < static_cast<int>(Px({0, 260}).y); ++y) {
      // A fifth is 160 units: 240 to 400 on the left and 880 to 1040 on the right.
      for (int x = static_cast<int>(Px({240, 0}).x); x < static_cast<int>(Px({400, 0}).x); ++x)
        left += !Near(At(shot, x, y), Of(kBackground), 2);
      for (int x = static_cast<int>(Px({880, 0}).x); x < static_cast<int>(Px({1040, 0}).x); ++x)
        right += !Near(At(shot, x, y), Of(kBackground), 2);
    }
    return std::pair{left, right};
  };
  label->SetAlignment(TextAnchor::MiddleLeft);
  auto [l1, r1] = sides(Shot());
  EXPECT_GT(l1, 0);
  // "Go" is short enough to stay clear of the far side, so any ink there means wrong placement.
  EXPECT_EQ(r1, 0);
  label->SetAlignment(TextAnchor::MiddleRight);
  auto [l2, r2] = sides(Shot());
  EXPECT_EQ(l2, 0);
  EXPECT_GT(r2, 0);
}

TEST_F(TextDrawing, FontFollowsTheCanvasScale) {
  OpenHost(640, 360);
  StartCanvasScene([&] { MakeLabel("Big"); });
  const int small = InkIn(Shot());
  // Only the host is closed and reopened; the scene and its label stay, so the same label must be
  // drawn at the new scale.
  host.Close();
  OpenHost(1280, 720);
  // Text rendered at the old size and not scaled up would leave about the same ink as before. The
  // check accepts three to five times the small count.
  const int large = InkIn(Shot());
  // Four times the area at twice the pixel size (sampled at 1280x720 now).
  EXPECT_NEAR(large, 4 * small, small);
}

TEST_F(TextDrawing, NoFontLogsOnceAndDrawsNothing) {
  HostOptions options;
  options.fonts = FontFiles{"/nonexistent/DejaVuSans.ttf", ""};
  OpenHost(640, 360, options);
  // Capturing starts before the label exists, so an error from its very first drawing is counted.
  LogCapture log;
  StartCanvasScene([&] { MakeLabel("Hello"); });
  const ImageRGBA shot = Shot();
  // These extra frames would add an error each if the missing font were reported per frame.
  Frames(20);
  int errors = 0;
  for (const LogLine& line : log.lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(InkIn(shot), 0);
}

}  // namespace
}  // namespace backendtest
