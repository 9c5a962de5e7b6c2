#pragma once
// Internal: the registry of every scene object and component, the lifecycle
// rules and the scenes. Other platform modules use it; game code does not.
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine::detail {

class World {
 public:
  static World& Get();

  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Objects by name or tag, each list in creation order.
  using Index = std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;

  GameObject* CreateObject(std::string name, Transform* parent);
  GameObject* CreateObject(std::string name, Transform* parent, std::string tag);
  void Attach(GameObject& go, std::unique_ptr<Component> c);

  // Scene builders and Instantiate wrap their work in a batch: components are
  // woken in creation order when the outermost batch ends.
  void BeginBatch();
  void EndBatch();
  bool inBatch() const { return batchDepth_ > 0; }

  void SetActive(GameObject& go, bool active);
  void ParentChanged(GameObject& go);
  void SetEnabled(Component& c, bool enabled);
  void Refresh(Component& c);
  void Wake(Component& c);

  void Destroy(GameObject& go);
  void Destroy(Component& c);
  void ProcessDestroys();
  void DestroyAll();  // every scene, persistent one included

  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void SendApplicationPause(bool paused);
  template <class F>
  void ForEachLive(F&& f) {
    for (size_t i = 0; i < components_.size(); ++i)
      if (Component* c = components_[i]; c->live()) f(*c);
  }

  // Scenes.
  Scene* activeScene() const { return active_.get(); }
  Scene* persistentScene() const { return persistent_.get(); }
  Scene* buildScene() const { return building_ ? building_ : active_.get(); }
  void MakePersistent(GameObject& go);
  void ReplaceActiveScene(int index, const std::string& name);  // destroys the old one, builds nothing
  std::array<Scene*, 2> loadedScenes() const { return {active_.get(), persistent_.get()}; }

  // Staged builds for asynchronous loads: objects are created into a scene
  // that is neither findable nor woken until it is activated.
  Scene* BeginStaged(int index, const std::string& name);
  void ResumeStaged(const std::function<void()>& work);  // runs `work` building into the staged scene
  void ActivateStaged();
  void DropStaged();
  Scene* stagedScene() const { return staged_.get(); }

  // Finders and registries.
  GameObject* FindByName(std::string_view name) const;
  GameObject* FindByTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllByTag(std::string_view tag) const;
  void Reindex(GameObject& go, const std::string& oldName, const std::string& oldTag);
  const std::vector<Component*>& components() const { return components_; }
  size_t objectCount() const { return objects_.size(); }
  bool IsFindable(const GameObject& go) const;

 private:
  World();
  void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
  void ApplyActiveChange(GameObject& go);
  void UpdateHierarchyActive(GameObject& go, bool parentActive, std::vector<GameObject*>& changed);
  void QueueStart(Component& c);
  void AddToIndex(GameObject& go);
  void Unindex(GameObject& go);
  void FreePending();
  void Enlist(Component& c);

  uint64_t nextOrder_ = 0;
  uint64_t nextComponent_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> components_;                // creation order
  std::vector<Component*> startQueue_;
  // The started components that may have an Update / a FixedUpdate, in
  // creation order: a frame walks these, not every component there is (the
  // parked vehicles, the pictures and the colliders have none).
  std::vector<Component*> updaters_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> batch_;
  int batchDepth_ = 0;
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  std::vector<GameObject*> toFree_;
  std::vector<Component*> componentsToFree_;
  Index byName_;
  Index byTag_;
  // The list of untagged objects, which most objects join when made: kept in
  // the index while empty, so that it is never looked up by its name.
  std::vector<GameObject*>* untagged_ = nullptr;

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> staged_;
  std::vector<Component*> stagedBatch_;
  Scene* building_ = nullptr;
};

// Lifecycle calls made by other modules (physics trigger messages).
struct Dispatch {
  static void TriggerEnter(Component& c, Collider2D& other);
  static void TriggerExit(Component& c, Collider2D& other);
  static bool Live(const Component& c) { return c.live(); }
};

void LogComponentException(const Component& c, const char* what, const char* message);

// Runs a lifecycle call; an exception is logged and goes no further.
template <class F>
void SafeCall(Component& c, const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogComponentException(c, what, e.what());
  } catch (...) {
    LogComponentException(c, what, "unknown exception");
  }
}

// Modules with run state of their own (input, widgets, mixer) register a reset.
void RegisterResetHook(std::function<void()> hook);
void RunResetHooks();

}  // namespace engine::detail
