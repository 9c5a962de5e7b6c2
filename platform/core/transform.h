#pragma once
// Position, rotation about z and scale of a scene object, local to its parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;
namespace detail {
class World;
}

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Hierarchy. Re-parenting keeps the world pose by default.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // nullptr when out of range
  const std::vector<Transform*>& children() const { return children_; }
  Transform* Find(std::string_view childName) const;  // direct child by name
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& other) const;  // true for itself too
  int depth() const;
  // Counts every change of any transform's parent, so that a check of the
  // hierarchy can be skipped while nothing was re-parented.
  static uint64_t parentChanges() { return parentChanges_; }

  // Local pose.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
  }
  float localRotationZ() const { return localRotationZ_; }
  void SetLocalRotationZ(float degrees) {
    localRotationZ_ = degrees;
    MarkDirty();
  }
  Vector3 localEulerAngles() const { return {0, 0, Quaternion::NormalizeAngle(localRotationZ_)}; }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotationZ(e.z); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
  }

  // World pose.
  Vector3 position() const {
    Refresh();
    return worldPosition_;
  }
  void SetPosition(Vector3 world);
  float rotationZ() const {  // degrees
    Refresh();
    return worldRotation_;
  }
  void SetRotationZ(float degrees);
  Quaternion rotation() const { return Quaternion::FromEulerZ(rotationZ()); }
  Vector3 eulerAngles() const { return {0, 0, Quaternion::NormalizeAngle(rotationZ())}; }
  Vector3 lossyScale() const {
    Refresh();
    return worldScale_;
  }
  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  // Rotation by Euler angles in local space; only the z part turns a 2D object.
  void Rotate(Vector3 euler) { SetLocalRotationZ(localRotationZ_ + euler.z); }

  Vector2 TransformPoint(Vector2 local) const;
  Vector2 InverseTransformPoint(Vector2 world) const;

  // Changes whenever the world pose may have changed (this transform or one
  // above it moved, turned, scaled or was re-parented) since it was last
  // read: a reader that notes it after reading the pose can tell that the
  // pose is still the same without reading it again.
  uint64_t poseVersion() const { return poseVersion_; }

 private:
  friend class GameObject;
  friend class detail::World;
  void Detach();
  // The world pose is cached and recomputed on demand. A dirty transform has
  // only dirty descendants, so marking stops at one that is dirty already.
  // A dirty transform has not been read since its version last changed, so
  // no reader can hold its current version: it needs no new one.
  void MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    ++poseVersion_;
    for (Transform* c : children_) c->MarkDirty();
  }
  void Refresh() const {
    if (dirty_) Recompute();
  }
  void Recompute() const;
  void RefreshTrig() const;  // worldCos_ and worldSin_ for the current world angle

  static inline uint64_t parentChanges_ = 0;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  float localRotationZ_ = 0;
  Vector3 localScale_{1, 1, 1};

  mutable bool dirty_ = true;
  uint64_t poseVersion_ = 0;
  mutable Vector3 worldPosition_{};
  mutable float worldRotation_ = 0;
  mutable Vector3 worldScale_{1, 1, 1};
  mutable float worldCos_ = 1, worldSin_ = 0;
  mutable float trigRadians_ = 0;  // the angle worldCos_ and worldSin_ belong to
};

}  // namespace engine
