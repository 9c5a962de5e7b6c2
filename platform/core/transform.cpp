#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vector2 Rotated(Vector2 v, float degrees) {
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Refuse cycles: a transform cannot become a child of its own subtree.
  if (parent && parent->IsChildOf(*this)) return;
  const Vector3 worldPos = position();
  const float worldRot = rotationZ();
  const Vector3 worldScale = lossyScale();
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotationZ(worldRot);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  owner_.OnParentChanged();
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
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
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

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

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) {
    s.x *= t->localScale_.x;
    s.y *= t->localScale_.y;
    s.z *= t->localScale_.z;
  }
  return s;
}

float Transform::rotationZ() const {
  float r = localRotationZ_;
  for (const Transform* t = parent_; t; t = t->parent_) r += t->localRotationZ_;
  return r;
}

void Transform::SetRotationZ(float degrees) {
  localRotationZ_ = parent_ ? degrees - parent_->rotationZ() : degrees;
}

Vector2 Transform::TransformPoint(Vector2 local) const {
  const Vector3 p = position();
  const Vector3 s = lossyScale();
  const Vector2 r = Rotated({local.x * s.x, local.y * s.y}, rotationZ());
  return {p.x + r.x, p.y + r.y};
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
  const Vector3 p = position();
  const Vector3 s = lossyScale();
  const Vector2 r = Rotated({world.x - p.x, world.y - p.y}, -rotationZ());
  return {s.x == 0 ? 0 : r.x / s.x, s.y == 0 ? 0 : r.y / s.y};
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  const Vector2 xy = parent_->TransformPoint(localPosition_.xy());
  return {xy.x, xy.y, parent_->position().z + localPosition_.z};
}

void Transform::SetPosition(Vector3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  const Vector2 xy = parent_->InverseTransformPoint(world.xy());
  localPosition_ = {xy.x, xy.y, world.z - parent_->position().z};
}

}  // namespace engine
