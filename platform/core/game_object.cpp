/*
 * Passes scene-object operations that reach beyond one object to the single World, while name, tag
 * and components stay stored in the object itself. Renaming and retagging change the object first
 * and then have World reindex it. Instantiate brackets a template's build in a World batch, so
 * waking waits until the hierarchy exists.
 */
#include "platform/core/game_object.h"

#include "platform/core/world.h"

namespace engine {

using detail::World;

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), transform_(*this), scene_(scene) {}

GameObject::~GameObject() {
  // Components go first, newest first, while the object is still whole.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Get().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Create(std::string name, Transform* parent, std::string tag) {
  return World::Get().CreateObject(std::move(name), parent, std::move(tag));
}

void GameObject::SetName(std::string name) {
  // Reindex gets the old name beside the unchanged tag, since the object already holds the new
  // one; SetTag mirrors this.
  std::string old = std::exchange(name_, std::move(name));
  World::Get().Reindex(*this, old, tag_);
}

void GameObject::SetTag(std::string tag) {
  std::string old = std::exchange(tag_, std::move(tag));
  World::Get().Reindex(*this, name_, old);
}

void GameObject::SetActive(bool active) { World::Get().SetActive(*this, active); }

void GameObject::Attach(std::unique_ptr<Component> c) { World::Get().Attach(*this, std::move(c)); }

void GameObject::OnParentChanged() { World::Get().ParentChanged(*this); }

GameObject* GameObject::Find(std::string_view name) { return World::Get().FindByName(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return World::Get().FindByTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return World::Get().FindAllByTag(tag);
}

void Destroy(GameObject* object) {
  if (object) World::Get().Destroy(*object);
}
void Destroy(Component* component) {
  if (component) World::Get().Destroy(*component);
}
void DontDestroyOnLoad(GameObject* object) {
  if (object) World::Get().MakePersistent(*object);
}

GameObject* Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
  // Calling an empty std::function would throw; leaving here also means no batch has been opened.
  if (!tmpl) return nullptr;
  World& w = World::Get();
  w.BeginBatch();
  GameObject* root = tmpl(parent);
  w.EndBatch();
  return root;
}

namespace detail {
const std::vector<Component*>& AllComponents() { return World::Get().components(); }
// A component destroyed on its own stays allocated until the end of the frame while its object
// remains findable, hence the second test.
bool IsFindable(const Component& c) { return World::Get().IsFindable(c.gameObject()) && !c.destroyed(); }
}  // namespace detail

}  // namespace engine
