// Clouds drift with the wind and come round on the other side of the camera
// that shows them, also when that camera is replaced between frames.
#include "game/scenes/cloud_drift.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/parallax_layer.h"
#include "tests/support/headless.h"

using engine::GameObject;

namespace {

class Clouds : public test::Headless {
 protected:
  void Build() {
    StartScene([this] {
      camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
      for (int i = 0; i < 2; ++i) {
        auto* cloud = GameObject::Create("Cloud");
        cloud->transform().SetPosition({static_cast<float>(i * 10), 5, 0});
        cloud->AddComponent<engine::ParallaxLayer>()->SetFactor({0.5f, 0.5f});
        clouds[i] = cloud->AddComponent<CloudDrift>();
      }
    });
    Frames(1);
  }
  // How far from the camera a cloud is drawn.
  float Offset(int i, const engine::Camera& cam) const {
    const engine::Vector2 c = cam.position();
    return clouds[i]->GetComponent<engine::ParallaxLayer>()->DrawnPosition(c).x - c.x;
  }

  engine::Camera* camera = nullptr;
  CloudDrift* clouds[2] = {};
};

TEST_F(Clouds, DriftWithTheWindAndComeRoundPastTheEdgeOfTheSky) {
  Build();
  const float x0 = clouds[1]->transform().position().x;
  Frames(60);
  EXPECT_NEAR(clouds[1]->transform().position().x, x0 + clouds[1]->speed, 0.01f) << "a second of wind";
  // The camera moves on: the cloud left behind comes round ahead of it.
  camera->transform().SetPosition({100, 0, 0});
  Frames(1);
  for (int i = 0; i < 2; ++i) EXPECT_LE(std::fabs(Offset(i, *camera)), clouds[i]->span / 2) << "cloud " << i;
}

TEST_F(Clouds, FollowACameraThatReplacesTheOneOfTheLastFrame) {
  Build();
  Frames(2);
  engine::Destroy(&camera->gameObject());
  Frames(1);  // a frame without a camera: the clouds stay put
  auto* far = GameObject::Create("Far Camera")->AddComponent<engine::Camera>();
  far->transform().SetPosition({500, 0, 0});
  Frames(12);  // a stretch of sky a frame, until they are round it
  for (int i = 0; i < 2; ++i)
    EXPECT_LE(std::fabs(Offset(i, *far)), clouds[i]->span / 2) << "cloud " << i << " follows the new camera";

  // Another camera shown in place of that one, with the first kept but hidden.
  auto* back = GameObject::Create("Back Camera")->AddComponent<engine::Camera>();
  back->transform().SetPosition({-300, 0, 0});
  far->gameObject().SetActive(false);
  Frames(12);
  for (int i = 0; i < 2; ++i)
    EXPECT_LE(std::fabs(Offset(i, *back)), clouds[i]->span / 2) << "cloud " << i << " follows the shown camera";
}

}  // namespace
