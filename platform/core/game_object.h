#pragma once
// Scene objects: a name, a tag, an active flag, a transform and components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

struct Scene;

// Builds an object hierarchy under `parent` and returns its root: what a prefab
// is elsewhere. Instantiate() builds it and then wakes it.
using ObjectTemplate = std::function<GameObject*(Transform* parent)>;

class GameObject final : public Object {
 public:
  static constexpr std::string_view kUntagged = "Untagged";  // the tag of an object never given one
  // Creates an active object, a child of `parent` when given (at its local origin).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same, tagged from the start (as SetTag right after, without moving
  // the object from the untagged list to its tag's).
  static GameObject* Create(std::string name, Transform* parent, std::string tag);

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool destroyed() const { return destroyed_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Finders see active objects of loaded scenes only, first in creation order.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

 private:
  friend class detail::World;
  friend class Transform;
  friend class Component;
  GameObject(std::string name, Scene* scene);

  void Attach(std::unique_ptr<Component> c);
  void OnParentChanged();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children()) child->gameObject().CollectInChildren(out, includeInactive);
  }

  std::string name_;
  std::string tag_{kUntagged};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool freeing_ = false;  // in the list of objects being freed
  Transform transform_;
  Scene* scene_;
  uint64_t order_ = 0;  // creation order
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

// The first active component of this type, in creation order.
template <class T>
T* FindObjectOfType();

// Destruction takes effect at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (and its hierarchy) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
// Builds a copy of a template under `parent`, then wakes it (Awake/OnEnable in
// creation order) before returning, unless a scene build is in progress, which
// wakes everything at its end.
GameObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);

namespace detail {
// Components of active objects in creation order, for FindObjectOfType.
const std::vector<Component*>& AllComponents();
bool IsFindable(const Component& c);
}  // namespace detail

template <class T>
T* FindObjectOfType() {
  for (Component* c : detail::AllComponents())
    if (auto* t = detail::ComponentCast<T>(c); t && detail::IsFindable(*c)) return t;
  return nullptr;
}

// Defined here, where GameObject is complete: every frame asks it of each
// component it calls.
inline bool Component::activeObject() const { return gameObject_ && gameObject_->activeInHierarchy(); }

}  // namespace engine
