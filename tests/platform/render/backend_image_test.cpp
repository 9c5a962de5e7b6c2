// Canvas images as drawn: partial fills, 9-slices, raw images and the tint of
// the widget that targets them.
#include <optional>

#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "tests/platform/render/backend_fixture.h"

namespace backendtest {
namespace {

using namespace engine;

// Differs strongly from the background in red and green, so the tolerance cannot confuse the two.
constexpr Color kFill = Color::Rgb(240, 160, 20);

// One fill setting with a point that must show the image and a point that must show the
// background. The covered point is empty for a fill amount of zero, where no point is filled.
struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  float amount;
  bool clockwise;
  // Offsets from the image centre in canvas units (the image is 200x200).
  std::optional<Vector2> covered;
  Vector2 uncovered;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class Fill : public HostFixture, public ::testing::WithParamInterface<FillCase> {};

// The image spans 540 to 740 across. Filled from the left by 0.5 it ends at 640, so the offset -60
// (580) is coloured and +60 (700) is background. From the right by 0.25 it starts at 690, so 720
// is coloured and 660 is not.
TEST_P(Fill, CutsTheImageByItsAmount) {
  const FillCase& c = GetParam();
  OpenHost(640, 360);
  StartCanvasScene([&] {
    Image* image = ColouredImage("Gauge", {640, 360}, {200, 200}, kFill);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
  });
  const ImageRGBA shot = Shot();
  const Vector2 centre{640, 360};
  if (c.covered) {
    EXPECT_TRUE(Near(AtPx(shot, Px(centre + *c.covered)), Of(kFill))) << AtPx(shot, Px(centre + *c.covered));
  }
  EXPECT_TRUE(Near(AtPx(shot, Px(centre + c.uncovered)), Of(kBackground))) << AtPx(shot, Px(centre + c.uncovered));
}

// Short names keep the table readable.
constexpr auto kH = Image::FillMethod::Horizontal, kV = Image::FillMethod::Vertical, kR = Image::FillMethod::Radial360;

// Clockwise from the bottom, 0.74 sweeps about 266 degrees through left and top to just short of
// the right side. The offset (60, 60) lies at 225 degrees and is filled; (40, -80) lies at about
// 333 and is not. The full radial row probes a corner for colour, and its uncovered point at 105
// is simply outside the image, which ends at 100.
INSTANTIATE_TEST_SUITE_P(
    Methods, Fill,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", kH, Image::kOriginLeft, 0.5f, true, {{-60, 0}}, {60, 0}},
        FillCase{"HorizontalFromRight", kH, Image::kOriginRight, 0.25f, true, {{80, 0}}, {20, 0}},
        FillCase{"VerticalFromBottom", kV, Image::kOriginBottom, 0.3f, true, {{0, -80}}, {0, -20}},
        FillCase{"VerticalFromTop", kV, Image::kOriginTop, 0.5f, true, {{0, 60}}, {0, -60}},
        // From the top clockwise, a quarter is the top-right quarter.
        FillCase{"RadialQuarterFromTop", kR, Image::kRadialTop, 0.25f, true, {{60, 60}}, {-60, 60}},
        FillCase{"RadialQuarterAnticlockwise", kR, Image::kRadialTop, 0.25f, false, {{-60, 60}}, {60, 60}},
        FillCase{"RadialThreeQuartersFromBottom", kR, Image::kRadialBottom, 0.74f, true, {{60, 60}}, {40, -80}},
        FillCase{"RadialFull", kR, Image::kRadialRight, 1.0f, true, {{95, -95}}, {0, 105}},
        FillCase{"RadialEmpty", kR, Image::kRadialRight, 0.0f, true, {}, {60, 60}},
        FillCase{"HorizontalEmpty", kH, Image::kOriginLeft, 0.0f, true, {}, {-95, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

class ImageDrawing : public HostFixture {};

// A 30x30 picture: a red frame 10 pixels wide around a green middle.
std::shared_ptr<Sprite> FramedSprite() {
  auto tex = Texture2D::Create(30, 30, {255, 0, 0, 255});
  // Filling 10 to 19 in both directions leaves the ten-pixel frame on each side, the same width as
  // the sprite border below.
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) tex->SetPixel32(x, y, {0, 255, 0, 255});
  // Point filtering keeps the colours from blending at the edge when the picture is stretched.
  tex->SetFilterMode(FilterMode::Point);
  tex->Apply();
  return Sprite::Create(tex, {0.5f, 0.5f}, Sprite::kDefaultPixelsPerUnit, SpriteBorder{10, 10, 10, 10});
}

// The panel spans 490 to 790. The probe at 494 is 4 units inside and must be frame; the one at 520
// is 30 units inside and must be middle, though it would be red if the picture were simply scaled
// by ten.
TEST_F(ImageDrawing, BorderedSpriteIsNineSliced) {
  OpenHost(640, 360);
  StartCanvasScene([&] { ColouredImage("Panel", {640, 360}, {300, 300}, Color::White())->SetSprite(FramedSprite()); });
  const ImageRGBA shot = Shot();
  const Rgb red{255, 0, 0}, green{0, 255, 0};
  // Borders keep their 10 canvas units; stretched whole, the frame would be 100.
  EXPECT_TRUE(Near(AtPx(shot, Px({640 - 146, 360})), red));
  EXPECT_TRUE(Near(AtPx(shot, Px({640 - 120, 360})), green));
  EXPECT_TRUE(Near(AtPx(shot, Px({640, 360 + 146})), red));
  EXPECT_TRUE(Near(AtPx(shot, Px({640, 360 + 120})), green));
}

TEST_F(ImageDrawing, RawImageShowsItsUvRect) {
  OpenHost(640, 360);
  StartCanvasScene([&] {
    // Left half blue, right half white; showing only the right half.
    auto tex = Texture2D::Create(2, 1, {255, 255, 255, 255});
    tex->SetPixel32(0, 0, {0, 0, 255, 255});
    tex->SetFilterMode(FilterMode::Point);
    tex->Apply();
    auto* raw = Widget("Photo", {640, 360}, {200, 100})->gameObject().AddComponent<RawImage>();
    raw->SetTexture(tex);
    // The rectangle is x, y, width and height in fractions of the texture, so this starts halfway
    // across and takes the remaining half.
    raw->SetUvRect({0.5f, 0, 0.5f, 1});
  });
  const ImageRGBA shot = Shot();
  // With the whole texture shown, this point in the left half of the widget would be blue, so
  // white on both sides proves the cut.
  EXPECT_TRUE(Near(AtPx(shot, Px({560, 360})), {255, 255, 255}));
  EXPECT_TRUE(Near(AtPx(shot, Px({720, 360})), {255, 255, 255}));
}

TEST_F(ImageDrawing, SelectableTintMultipliesItsTarget) {
  OpenHost(640, 360);
  Button* button = nullptr;
  StartCanvasScene([&] {
    button = ColouredImage("Button", {640, 360}, {200, 100}, Color::White())->gameObject().AddComponent<Button>();
  });
  EXPECT_TRUE(Near(AtPx(Shot(), Px({640, 360})), {255, 255, 255}));

  // Greyed and half transparent over the background.
  button->SetInteractable(false);
  // The image is white, so multiplying it by the tint leaves the disabled colour itself.
  const Color d = button->colors.disabledColor;
  const Rgb bg = Of(kBackground);
  // Ordinary alpha blending over the background: a channel of 1 at alpha 0.5 over 20 gives 127.5 +
  // 10, cut to 137. The dropped fraction is well within the tolerance of 4.
  const auto mix = [&](float c, int under) { return static_cast<int>(c * 255 * d.a + under * (1 - d.a)); };
  const Rgb want{mix(d.r, bg.r), mix(d.g, bg.g), mix(d.b, bg.b)};
  EXPECT_TRUE(Near(AtPx(Shot(), Px({640, 360})), want, 4)) << AtPx(Shot(), Px({640, 360})) << " want " << want;
}

TEST_F(ImageDrawing, TextureIsUploadedAgainOnlyAfterApply) {
  OpenHost(640, 360);
  std::shared_ptr<Texture2D> tex = Texture2D::Create(4, 4, {255, 0, 0, 255});
  GameObject* photo = nullptr;
  StartCanvasScene([&] {
    auto* raw = Widget("Photo", {640, 360}, {200, 200})->gameObject().AddComponent<RawImage>();
    raw->SetTexture(tex);
    photo = &raw->gameObject();
  });
  EXPECT_TRUE(Near(AtPx(Shot(), Px({640, 360})), {255, 0, 0}));
  // The count after the first drawing is the baseline; five more frames with an unchanged texture
  // must not raise it.
  const uint64_t uploads = host.renderStats().textureUploads;
  Frames(5);
  EXPECT_EQ(host.renderStats().textureUploads, uploads);

  // SetPixel32 changes only the texture's own pixels, so the screen stays red until Apply marks
  // them for upload.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel32(x, y, {0, 0, 255, 255});
  EXPECT_TRUE(Near(AtPx(Shot(), Px({640, 360})), {255, 0, 0}));  // not applied yet
  tex->Apply();
  EXPECT_TRUE(Near(AtPx(Shot(), Px({640, 360})), {0, 0, 255}));
  // Sixteen changed pixels and one Apply cost a single upload, even with frames drawn in between.
  EXPECT_EQ(host.renderStats().textureUploads, uploads + 1);

  // A size change is a new upload too.
  tex->Reinitialize(8, 8, {0, 255, 0, 255});
  EXPECT_TRUE(Near(AtPx(Shot(), Px({640, 360})), {0, 255, 0}));

  // Once nothing draws it any more, its copy goes away.
  EXPECT_EQ(host.renderStats().textures, 1u);
  // The widget and the test both hold the texture, so both must let go before it can be freed. The
  // renderer's copy need not vanish at once; it has 400 frames to do so.
  Destroy(photo);
  tex.reset();
  Frames(400);
  EXPECT_EQ(host.renderStats().textures, 0u);
}

}  // namespace
}  // namespace backendtest
