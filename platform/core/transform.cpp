/*
 * Keeps a tree of transforms whose local pose is the source of truth and whose world pose is a
 * cache. Recompute derives that cache from the parent's, so parents are refreshed first; sine and
 * cosine are cached separately, for mapping points. Setters for world values convert them into the
 * parent's space and store local ones. The parent and child pointers do not own anything and must
 * be changed together.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/game_object.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Refuse cycles: a transform cannot become a child of its own subtree.
  if (parent && parent->IsChildOf(*this)) return;
  // Read before Detach, while the old parent still contributes to the world pose.
  const Vector3 worldPos = position();
  const float worldRot = rotationZ();
  const Vector3 worldScale = lossyScale();
  Detach();
  parent_ = parent;
  // Detach counts as well, so moving from one parent to another adds two. Compare the counter for
  // change, not for the number of moves.
  ++parentChanges_;
  if (parent_) parent_->children_.push_back(this);
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotationZ(worldRot);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
    // World scale 6 under a parent of scale 2 gives local 3. A parent scale of 0 cannot be divided
    // out, so the world value is kept as the local one.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  owner_.OnParentChanged();
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  ++parentChanges_;
  MarkDirty();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Looks at direct children only and returns the first match in sibling order, or null.
Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == childName) return c;
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The limit is the size after removal: moving A in [A, B, C] to index 2 leaves [B, C] and
  // inserts at its end, giving [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

// The huge index relies on the clamp to land at the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself, which also makes SetParent refuse the transform as its
// own parent.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::depth() const {
  int d = 0;
  for (const Transform* t = parent_; t; t = t->parent_) ++d;
  return d;
}

void Transform::Recompute() const {
  if (parent_) {
    parent_->Refresh();
    // The parent's scale and turn apply to x and y, while z is simply added. With a parent at (10,
    // 0), turned 90 degrees and scaled by 2, local (1, 0) lands at (10, 2).
    const Vector2 xy = parent_->TransformPoint(localPosition_.xy());
    worldPosition_ = {xy.x, xy.y, parent_->worldPosition_.z + localPosition_.z};
    worldRotation_ = parent_->worldRotation_ + localRotationZ_;
    const Vector3 ps = parent_->worldScale_;
    worldScale_ = {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotationZ_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::RefreshTrig() const {
  // Worked out only for a point mapped through this transform (the physics
  // reads a body's pose every step and maps nothing with it), and kept while
  // the angle stays: most transforms keep their turn while they move.
  Refresh();
  const float r = worldRotation_ * kDegToRad;
  // Compares bits, not values: a NaN with the same bits matches itself, while 0 and -0 count as
  // different.
  if (std::bit_cast<uint32_t>(r) == std::bit_cast<uint32_t>(trigRadians_)) return;
  worldCos_ = std::cos(r);
  worldSin_ = std::sin(r);
  trigRadians_ = r;
}

void Transform::SetRotationZ(float degrees) { SetLocalRotationZ(parent_ ? degrees - parent_->rotationZ() : degrees); }

Vector2 Transform::TransformPoint(Vector2 local) const {
  RefreshTrig();
  const float x = local.x * worldScale_.x, y = local.y * worldScale_.y;
  return {worldPosition_.x + x * worldCos_ - y * worldSin_, worldPosition_.y + x * worldSin_ + y * worldCos_};
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
  RefreshTrig();
  const float dx = world.x - worldPosition_.x, dy = world.y - worldPosition_.y;
  // Undoes TransformPoint in reverse order: offset, then turn, then scale. An axis scaled to 0 has
  // no inverse and yields 0.
  const float x = dx * worldCos_ + dy * worldSin_, y = -dx * worldSin_ + dy * worldCos_;
  return {worldScale_.x == 0 ? 0 : x / worldScale_.x, worldScale_.y == 0 ? 0 : y / worldScale_.y};
}

void Transform::SetPosition(Vector3 world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  // Under a parent x and y go through its full inverse, but z only loses the parent's z, mirroring
  // Recompute.
  const Vector2 xy = parent_->InverseTransformPoint(world.xy());
  SetLocalPosition({xy.x, xy.y, world.z - parent_->position().z});
}

}  // namespace engine
