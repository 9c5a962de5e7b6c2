// The orthographic camera: which one is the main camera, and the mapping
// between world, viewport and window pixels.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace engine {
namespace {

// A small tolerance, because the mapping divides and multiplies floats and need not return exact
// values.
void ExpectNear(Vector2 got, Vector2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
}

class CameraTest : public test::Headless {};

TEST_F(CameraTest, ViewportRunsFromBottomLeftToTopRightOfTheView) {
  Camera* cam = nullptr;
  StartScene([&] {
    auto* go = GameObject::Create("Main Camera");
    // The size is half the view's height, so y runs from 2 - 5 = -3 to 7, and at aspect 2 x runs
    // from 10 - 10 = 0 to 20.
    go->transform().SetPosition({10, 2, -10});
    cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(5);
  });
  const float aspect = 2.0f;  // 10 units high, 20 wide
  EXPECT_EQ(cam->ViewRect(aspect), (WorldRect{0, -3, 20, 7}));
  struct Case {
    Vector2 world, viewport;
  };
  // For 15, 4.5 the result is 15 / 20 = 0.75 and (4.5 + 3) / 10 = 0.75. The last case lies outside
  // the view and must not be clamped, or the way back would lose the point.
  for (const Case& c : {Case{{10, 2}, {0.5f, 0.5f}}, Case{{0, -3}, {0, 0}}, Case{{20, 7}, {1, 1}},
                        Case{{15, 4.5f}, {0.75f, 0.75f}}, Case{{-10, 12}, {-0.5f, 1.5f}}}) {
    ExpectNear(cam->WorldToViewportPoint(c.world, aspect), c.viewport);
    ExpectNear(cam->ViewportToWorldPoint(c.viewport, aspect), c.world);
  }
}

TEST_F(CameraTest, PixelsAreTheWindowsWithYDown) {
  Camera* cam = nullptr;
  StartScene([&] {
    cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(3.6f);
  });
  // 1280x720 shows 12.8 x 7.2 units: 100 pixels per unit.
  ExpectNear(cam->WorldToPixel({0, 0}, 1280, 720), {640, 360});
  ExpectNear(cam->WorldToPixel({-6.4f, 3.6f}, 1280, 720), {0, 0});
  // One unit right and one down adds 100 pixels to both coordinates: 640 + 100 and 360 + 100.
  ExpectNear(cam->WorldToPixel({1, -1}, 1280, 720), {740, 460});
  ExpectNear(cam->PixelToWorld({740, 460}, 1280, 720), {1, -1});
  ExpectNear(cam->PixelToWorld({5, 5}, 0, 720), {0, 0});  // no picture: no division by zero
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraInCreationOrder) {
  Camera* first = nullptr;
  Camera* second = nullptr;
  StartScene([&] {
    first = GameObject::Create("A")->AddComponent<Camera>();
    second = GameObject::Create("B")->AddComponent<Camera>();
  });
  EXPECT_EQ(Camera::main(), first);
  // A camera drops out when its component is disabled, and also when its object is inactive; both
  // ways are tried.
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  first->SetEnabled(true);
  first->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first->gameObject().SetActive(true);
  // The first camera wins again although it was switched off and on: creation order decides, not
  // the order of activation.
  EXPECT_EQ(Camera::main(), first);
  // Destroy must count at once, before the frame that follows. The second camera is still
  // inactive, so nothing is left to return.
  Destroy(&first->gameObject());
  EXPECT_EQ(Camera::main(), nullptr) << "a camera being destroyed is no longer the main one";
  Frames(1);
  second->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), second);
}

TEST_F(CameraTest, RefusesSizesAndAspectsThatWouldBreakTheMapping) {
  Camera* cam = nullptr;
  StartScene([&] { cam = GameObject::Create("Cam")->AddComponent<Camera>(); });
  cam->SetOrthographicSize(4);
  LogCapture log;
  cam->SetOrthographicSize(0);
  cam->SetOrthographicSize(-2);
  // Zero would flatten the view and a negative size would turn it over, so both calls leave the
  // earlier 4 in place.
  EXPECT_EQ(cam->orthographicSize(), 4.0f);
  cam->SetAspect(0);
  EXPECT_EQ(cam->aspect(), Camera::kDefaultAspect);
  cam->SetAspect(2);
  // Without an argument ViewRect uses the camera's own aspect: 4 * 2 = 8 units to each side.
  EXPECT_EQ(cam->ViewRect(), (WorldRect{-8, -4, 8, 4}));
}

}  // namespace
}  // namespace engine
