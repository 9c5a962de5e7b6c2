#pragma once
// Clouds drift with the wind, also where the camera stands still (the menu),
// and come round again on the other side once they have drifted out of view.
#include "platform/core/all.h"
#include "platform/render/camera.h"
#include "platform/render/parallax_layer.h"

class CloudDrift : public engine::Component {
 public:
  float speed = 0.35f;  // metres per second, towards +x
  float span = 48;      // the stretch of sky the clouds share, centred on the camera

 protected:
  void Start() override { layer = GetComponent<engine::ParallaxLayer>(); }
  void Update() override {
    auto* l = layer.get();
    engine::Camera* cam = FrameCamera();
    if (!l || !cam) return;
    engine::Vector3 p = transform().position();
    p.x += speed * engine::Time::deltaTime;
    const engine::Vector3 c = cam->transform().position();
    const float drawn = l->DrawnPosition({c.x, c.y}).x - c.x;
    if (drawn > span / 2) p.x -= span;
    if (drawn < -span / 2) p.x += span;
    transform().SetPosition(p);
  }

 private:
  // The main camera, looked up by the first cloud of a frame for them all.
  static engine::Camera* FrameCamera() {
    static engine::Ref<engine::Camera> camera;
    static int64_t frame = -1;
    if (frame != engine::Time::frameCount || !camera) {
      camera = engine::Camera::main();
      frame = engine::Time::frameCount;
    }
    return camera.get();
  }

  engine::Ref<engine::ParallaxLayer> layer;
};
