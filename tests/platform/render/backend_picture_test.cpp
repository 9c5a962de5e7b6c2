// What the headless host really draws, read back from its screenshot: world
// shapes through the camera, canvas images and text, the letterbox, rotation.
#include <set>

#include "platform/render/shape_renderer.h"
#include "platform/ui/text.h"
#include "tests/platform/render/backend_fixture.h"

namespace backendtest {
namespace {

using namespace engine;

constexpr Color kRed = Color::Rgb(220, 30, 30);
constexpr Color kGreen = Color::Rgb(30, 200, 60);
constexpr Color kYellow = Color::Rgb(250, 230, 40);

class Picture : public HostFixture {};

TEST_F(Picture, WorldCanvasAndTextLandWhereTheyBelong) {
  OpenHost(640, 360);
  Text* label = nullptr;
  StartCanvasScene([&] {
    auto* tri = GameObject::Create("Triangle")->AddComponent<ShapeRenderer>();
    // At y = -3 the triangle spans x from -3.5 to -1.5, so the sample at -2.5 lies in its middle.
    // The mirrored sample at 2.5 would turn red if x were flipped.
    tri->SetPoints({{-4, -4}, {-1, -4}, {-2.5f, -1}});
    tri->SetColor(kRed);
    ColouredImage("Panel", {1000, 500}, {200, 100}, kGreen);
    label = Widget("Label", {640, 200}, {600, 120})->gameObject().AddComponent<Text>();
    label->SetText("Crate Hauler");
    label->SetFontSize(60);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(kYellow);
  });
  const ImageRGBA shot = Shot();
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 360);

  auto* cam = Camera::main();
  EXPECT_TRUE(Near(AtPx(shot, cam->WorldToPixel({-2.5f, -3}, 640, 360)), Of(kRed)));
  EXPECT_TRUE(Near(AtPx(shot, cam->WorldToPixel({2.5f, -3}, 640, 360)), Of(kBackground)));
  // The panel is 100 high around y = 500, so it covers 450 to 550; the second sample at 560 is
  // just above it.
  EXPECT_TRUE(Near(AtPx(shot, Px({1000, 500})), Of(kGreen)));
  EXPECT_TRUE(Near(AtPx(shot, Px({1000, 560})), Of(kBackground)));

  // The label: text-coloured pixels and background between the glyphs, all
  // inside its rectangle.
  int text = 0, background = 0, other = 0;
  // The label's rectangle is 600x120 around 640, 200: x 340 to 940, y 140 to 260. Canvas y runs up
  // and pixel rows run down, so the upper edge, 260, gives the first row.
  const Vector2 from = Px({340, 260}), to = Px({940, 140});
  for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
    for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
      const Rgb c = At(shot, x, y);
      // Tolerances are narrow so that blended edge pixels count as neither text nor background.
      if (Near(c, Of(kYellow), 8))
        ++text;
      else if (Near(c, Of(kBackground), 2))
        ++background;
      else
        ++other;  // anti-aliased edges
    }
  EXPECT_GT(text, 200);
  // Glyphs cover less of the rectangle than the gaps around them; a solid block of the text colour
  // would fail here.
  EXPECT_GT(background, text);
  EXPECT_GT(other, 0);
}

TEST_F(Picture, CanvasIsLetterboxedInAFourByThreeWindow) {
  OpenHost(640, 480);
  StartCanvasScene([&] {
    // A backdrop filling the canvas makes the canvas's edges visible against the bars.
    auto* rt = RectTransform::Create("Backdrop", &canvasObject->transform());
    rt->Stretch();
    rt->gameObject().AddComponent<Image>()->SetColor(kGreen);
    // Reaches above the canvas: the bar must clip it.
    ColouredImage("Tall", {100, 700}, {100, 300}, kRed);
  });
  const ImageRGBA shot = Shot();
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  // 1280x720 at scale 0.5 is 640x360, centred: bars of 60 pixels.
  EXPECT_TRUE(Near(At(shot, 320, 240), Of(kGreen)));
  // The canvas covers rows 60 to 419, so 61 and 418 test just inside its edges, and 30 and 450 lie
  // in the bars.
  EXPECT_TRUE(Near(At(shot, 320, 61), Of(kGreen)));
  EXPECT_TRUE(Near(At(shot, 320, 418), Of(kGreen)));
  EXPECT_TRUE(Near(At(shot, 320, 30), Of(kBackground)));
  EXPECT_TRUE(Near(At(shot, 320, 450), Of(kBackground)));
  // The red image spans canvas y 550 to 850, 130 units or 65 pixels above the canvas top.
  // Unclipped it would cover row 55 as well as row 64.
  EXPECT_TRUE(Near(At(shot, 50, 64), Of(kRed)));
  EXPECT_TRUE(Near(At(shot, 50, 55), Of(kBackground)));
}

TEST_F(Picture, RotatedImageDrawsRotated) {
  OpenHost(640, 360);
  RectTransform* needle = nullptr;
  StartCanvasScene([&] {
    needle = Widget("Needle", {640, 360}, {400, 40});
    needle->gameObject().AddComponent<Image>()->SetColor(kRed);
  });
  // The needle reaches 200 units from its centre lengthways and 20 sideways, so a point 150 away
  // is inside along it and outside across it.
  const Vector2 along = Px({640 + 150, 360}), across = Px({640, 360 + 150});
  ImageRGBA shot = Shot();
  EXPECT_TRUE(Near(AtPx(shot, along), Of(kRed)));
  EXPECT_TRUE(Near(AtPx(shot, across), Of(kBackground)));

  needle->SetLocalEulerAngles({0, 0, 90});
  shot = Shot();
  EXPECT_TRUE(Near(AtPx(shot, along), Of(kBackground)));
  EXPECT_TRUE(Near(AtPx(shot, across), Of(kRed)));

  // Half-way, the needle crosses the diagonal.
  needle->SetLocalEulerAngles({0, 0, 45});
  // The point 100, 100 from the centre is about 141 units along the turned needle, within its 200.
  // It also fixes the direction: turned the other way, the needle would lie on the other diagonal.
  shot = Shot();
  EXPECT_TRUE(Near(AtPx(shot, Px({640 + 100, 360 + 100})), Of(kRed)));
  EXPECT_TRUE(Near(AtPx(shot, along), Of(kBackground)));
}

TEST_F(Picture, ScreenshotGoesThroughATemporaryFile) {
  OpenHost(64, 36);
  StartCanvasScene();
  Frames(1);
  const auto file = dir.path() / "frame.png";
  std::string error;
  ASSERT_TRUE(host.SaveScreenshot(file, &error)) << error;
  ASSERT_TRUE(host.SaveScreenshot(file, &error)) << error;  // replaces the old one
  std::set<std::string> names;
  // A temporary file left behind by either save would show up as a second name.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, std::set<std::string>{"frame.png"});
  // Decoding the file shows that the second save left a whole image under the final name.
  auto image = DecodeImage(ReadFile(file));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 64);
  EXPECT_TRUE(Near(At(*image, 10, 10), Of(kBackground)));

  // The directory does not exist, so the save must return false and say why instead of failing
  // silently.
  EXPECT_FALSE(host.SaveScreenshot(dir.path() / "missing" / "frame.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace backendtest
