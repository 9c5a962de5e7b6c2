#pragma once
// The fade-out of a collected pickup: it rises, fades and is destroyed. Its
// collider goes off at once, so a pickup counts only once.
#include "platform/core/all.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/render/sprite_renderer.h"

class Blur : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> rend;
  engine::Ref<engine::CircleCollider2D> circe;

  void StartFade();

 protected:
  void Start() override;

 private:
  void TakeParts();
  engine::Routine Fade();
};
