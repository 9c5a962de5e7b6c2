// The renderer rebuilds a widget's texture only when its version moves: every
// visible change must move it, and re-setting a value must not.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {

// Runs each setter twice with the same value and reads the graphic's version after each call: the
// first must raise it by exactly one, the second must leave it alone. A second test covers values
// outside a setter's range, which end up clamped, ignored with a log line, or reset when the fill
// method changes.
class GraphicVersion : public test::UiFixture {};

TEST_F(GraphicVersion, EveryChangeBumpsItOnceAndRepeatingAValueDoesNot) {
  auto* go = RectTransform::Create("label", &canvasObject->transform())->gameObject().AddComponent<Text>();
  auto* image = GameObject::Create("image")->AddComponent<Image>();
  auto* raw = GameObject::Create("raw")->AddComponent<RawImage>();
  struct Case {
    const char* what;
    Graphic* graphic;
    // Called twice, so it must set a fixed value, and one that differs from the current value or
    // the first call would bump nothing.
    std::function<void()> change;
  };
  // The order matters for the image: the fill origin is set after Radial360 because the origins
  // allowed depend on the fill method.
  const Case cases[] = {
      {"text", go, [&] { go->SetText("57 km/h"); }},
      {"font size", go, [&] { go->SetFontSize(30); }},
      {"alignment", go, [&] { go->SetAlignment(TextAnchor::MiddleCenter); }},
      {"bold", go, [&] { go->SetBold(true); }},
      {"colour", go,
       [&] {
         go->SetColor(Color{1, 0, 0, 1});
       }},
      {"fill amount", image, [&] { image->SetFillAmount(0.5f); }},
      {"image type", image, [&] { image->SetType(Image::Type::Filled); }},
      {"fill method", image, [&] { image->SetFillMethod(Image::FillMethod::Radial360); }},
      {"fill origin", image, [&] { image->SetFillOrigin(Image::kRadialTop); }},
      {"uv rect", raw,
       [&] {
         raw->SetUvRect({0, 0, 0.5f, 0.5f});
       }},
  };
  for (const auto& c : cases) {
    const auto before = c.graphic->version();
    c.change();
    EXPECT_EQ(c.graphic->version(), before + 1) << c.what;
    c.change();
    EXPECT_EQ(c.graphic->version(), before + 1) << c.what << " again";
  }
}

TEST_F(GraphicVersion, OutOfRangeImageValuesAreClampedOrIgnored) {
  auto* image = GameObject::Create("gauge")->AddComponent<Image>();
  image->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  image->SetFillAmount(-2);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
  // Created just before the bad call, so the single line counted below can only come from it.
  LogCapture log;
  image->SetFillOrigin(3);  // Horizontal has only two origins
  EXPECT_EQ(image->fillOrigin(), Image::kOriginLeft);
  EXPECT_EQ(log.lines().size(), 1u);
  image->SetFillMethod(Image::FillMethod::Radial360);
  // Valid while the method is radial; changing to Vertical then leaves an origin that method
  // lacks, and it falls back to the bottom.
  image->SetFillOrigin(Image::kRadialLeft);
  image->SetFillMethod(Image::FillMethod::Vertical);  // has no fourth origin
  EXPECT_EQ(image->fillOrigin(), Image::kOriginBottom);
  auto* label = GameObject::Create("label")->AddComponent<Text>();
  label->SetFontSize(-4);
  EXPECT_EQ(label->fontSize(), Text::kMinFontSize);
}

}  // namespace
