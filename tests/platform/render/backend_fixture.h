/*
 * Opens an offscreen host, builds a scene with one camera and one canvas, and turns the drawn
 * picture into colours a test can compare. OpenHost comes first, then StartCanvasScene; Widget and
 * ColouredImage belong inside its callback or after it, since they hang their objects under the
 * canvas it stores. Shot runs a frame and passes it through a PNG file, Px maps a canvas point to
 * a window pixel, and AtPx and Near read and compare the colour there.
 */
#pragma once
// A headless host (offscreen window, software renderer) over a fresh run, and
// helpers that build a small scene and read back what was really drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/data/image_codec.h"
#include "platform/render/camera.h"
#include "platform/system/backend/host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/standard_hooks.h"
#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"

namespace backendtest {

struct Rgb {
  int r = 0, g = 0, b = 0;
};
// Lets a failed expectation print the colour it found.
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

using TempDir = test::TempDir;

// A file that cannot be opened gives an empty vector, the same as an empty file, so a caller can
// poll for one that has yet to appear.
inline std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::vector<uint8_t> out;
  if (FILE* f = std::fopen(p.c_str(), "rb")) {
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
  }
  return out;
}

class HostFixture : public test::Headless {
 protected:
  static constexpr engine::Color kBackground = engine::Color::Rgb(20, 40, 60);

  void SetUp() override {
    Headless::SetUp();
    engine::InstallStandardHooks();
  }
  void TearDown() override {
    // A test may have closed the host already, so Close has to accept a second call.
    host.Close();
    Headless::TearDown();
  }

  void OpenHost(int width = 640, int height = 360, engine::HostOptions options = {}) {
    // These fields override whatever the caller put in options, so a test cannot open a real
    // window or a sound device through this helper.
    options.headless = true;
    options.audio = false;
    options.width = width;
    options.height = height;
    std::string error;
    ASSERT_TRUE(host.Open(options, &error)) << error;
  }

  // A scene with a camera of half-height 5 at the origin and one canvas.
  void StartCanvasScene(const std::function<void()>& more = {}) {
    StartScene([this, more] {
      auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
      cam->SetOrthographicSize(5);
      cam->SetBackgroundColor(kBackground);
      canvasObject = engine::GameObject::Create("Canvas");
      canvas = canvasObject->AddComponent<engine::Canvas>();
      // Runs last because widgets made by the callback need canvasObject as their parent.
      if (more) more();
    });
  }

  // A widget of `size` canvas units centred at `center` (canvas units from
  // the bottom-left corner).
  engine::RectTransform* Widget(const std::string& name, engine::Vector2 center, engine::Vector2 size) {
    auto* rt = engine::RectTransform::Create(name, &canvasObject->transform());
    // With both anchors in the bottom-left corner, anchoredPosition counts from that corner and
    // sizeDelta is the full size.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return rt;
  }
  engine::Image* ColouredImage(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                               engine::Color color) {
    auto* image = Widget(name, center, size)->gameObject().AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
  }

  // Runs a frame and reads the screenshot back.
  engine::ImageRGBA Shot() {
    // Changes made since the last frame show up only once a new one is drawn.
    Frames(1);
    const auto file = dir.path() / "shot.png";
    std::string error;
    EXPECT_TRUE(host.SaveScreenshot(file, &error)) << error;
    std::vector<uint8_t> bytes = ReadFile(file);
    auto image = engine::DecodeImage(bytes, &error);
    EXPECT_TRUE(image.has_value()) << error;
    return image ? *image : engine::ImageRGBA{};
  }

  static Rgb At(const engine::ImageRGBA& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) {
      ADD_FAILURE() << "pixel " << x << "," << y << " is outside the picture";
      return {};
    }
    // Pixels lie row by row at four bytes each: in a picture 10 wide, x 2 and y 1 give (10 + 2) *
    // 4 = 48. Alpha is left out of the result.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
  }
  // The window pixel of a canvas point.
  engine::Vector2 Px(engine::Vector2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
  static Rgb AtPx(const engine::ImageRGBA& img, engine::Vector2 px) {
    return At(img, static_cast<int>(px.x), static_cast<int>(px.y));
  }

  // Each channel is judged alone: with a tolerance of 3, 20 matches 23 but not 24.
  static bool Near(Rgb got, Rgb want, int tolerance = 3) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
  }
  // Channels run from 0 to 1 and are rounded, not cut, so 0.5 becomes 128.
  static Rgb Of(engine::Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
  }

  engine::Host host;
  TempDir dir;
  // The scene owns both objects; the pointers are set by StartCanvasScene, which must run before
  // Widget or Px.
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace backendtest
