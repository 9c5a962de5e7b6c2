#pragma once
// A circle around the offset; the larger of the object's x and y scales grows it.
#include "platform/physics/collider_2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void CollectShapes(detail::ColliderShapes& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
