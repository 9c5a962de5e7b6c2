#pragma once
// A rectangle of `size` centred on the offset, turned and scaled with its object.
#include "platform/physics/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

 protected:
  void CollectShapes(detail::ColliderShapes& out) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine
