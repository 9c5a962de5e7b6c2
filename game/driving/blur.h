#pragma once
// The fade-out of a collected pickup: it rises, fades and is destroyed. Its
// collider goes off at once, so a pickup counts only once. Added to a pickup
// when it is collected (a level has dozens of pickups, most never touched).
#include "platform/core/all.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/render/sprite_renderer.h"

class Blur : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> rend;
  engine::Ref<engine::CircleCollider2D> circe;

  void StartFade();
  // Fades `pickup` out, giving it its fade when it has none yet.
  static void FadeOut(engine::GameObject& pickup);

 protected:
  void Start() override;

 private:
  void TakeParts();
  engine::Routine Fade();
};
