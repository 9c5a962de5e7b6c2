#include "platform/core/world.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scheduler.h"

namespace engine::detail {
namespace {

// Names and tags whose lists are kept while empty; past this many the empty
// ones go (a game that numbers its objects would otherwise grow without end).
constexpr size_t kKeptNames = 2048;

}  // namespace

World& World::Get() {
  static World world;
  return world;
}

World::World() {
  active_ = std::make_unique<Scene>();
  active_->loaded = true;
  persistent_ = std::make_unique<Scene>();
  persistent_->name = "DontDestroyOnLoad";
  persistent_->loaded = true;
  persistent_->persistent = true;
  untagged_ = &byTag_[std::string(GameObject::kUntagged)];
}

void LogComponentException(const Component& c, const char* what, const char* message) {
  Debug::LogError(std::string("exception in ") + what + " of a component on '" + c.name() + "': " + message);
}

// ---------------------------------------------------------------- creation

GameObject* World::CreateObject(std::string name, Transform* parent) {
  return CreateObject(std::move(name), parent, std::string(GameObject::kUntagged));
}

GameObject* World::CreateObject(std::string name, Transform* parent, std::string tag) {
  Scene* scene = parent ? parent->gameObject().scene() : buildScene();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject* go = owned.get();
  go->tag_ = std::move(tag);
  go->order_ = ++nextOrder_;
  objects_.push_back(std::move(owned));
  if (parent) {
    go->transform_.parent_ = parent;
    ++Transform::parentChanges_;
    parent->children_.push_back(&go->transform_);
    go->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  }
  AddToIndex(*go);
  return go;
}

void World::Attach(GameObject& go, std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = &go;
  raw->serial_ = ++nextComponent_;
  if (go.components_.empty()) go.components_.reserve(4);  // most objects have a few: one allocation
  go.components_.push_back(std::move(c));
  components_.push_back(raw);
  if (inBatch() || (go.scene_ && go.scene_ == staged_.get())) {
    raw->pendingBatch_ = true;
    batch_.push_back(raw);
    return;
  }
  Wake(*raw);
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // A staged scene wakes only when it becomes the active scene.
  if (building_ && building_ == staged_.get()) {
    stagedBatch_.insert(stagedBatch_.end(), batch_.begin(), batch_.end());
    batch_.clear();
    return;
  }
  std::vector<Component*> batch;
  batch.swap(batch_);
  for (Component* c : batch) {
    c->pendingBatch_ = false;
    if (!c->destroyed_ && c->gameObject_->activeInHierarchy_) Wake(*c);
  }
}

// ---------------------------------------------------------------- lifecycle

void World::Wake(Component& c) {
  if (c.awake_ || c.destroyed_ || c.pendingBatch_ || !c.gameObject_->activeInHierarchy_) return;
  c.awake_ = true;
  SafeCall(c, "Awake", [&] { c.Awake(); });
  Refresh(c);
}

void World::Refresh(Component& c) {
  if (c.pendingBatch_) return;
  const bool should = c.live();
  if (should && !c.enabledState_) {
    c.enabledState_ = true;
    SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.started_) QueueStart(c);
  } else if (!should && c.enabledState_) {
    c.enabledState_ = false;
    SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::QueueStart(Component& c) {
  if (c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(&c);
}

void World::SetEnabled(Component& c, bool enabled) {
  if (c.enabledSelf_ == enabled) return;
  c.enabledSelf_ = enabled;
  if (c.awake_) Refresh(c);
}

void World::UpdateHierarchyActive(GameObject& go, bool parentActive, std::vector<GameObject*>& changed) {
  const bool now = parentActive && go.activeSelf_;
  if (now != go.activeInHierarchy_) {
    go.activeInHierarchy_ = now;
    changed.push_back(&go);
  }
  for (Transform* child : go.transform_.children_) UpdateHierarchyActive(child->gameObject(), now, changed);
}

void World::SetActive(GameObject& go, bool active) {
  if (go.activeSelf_ == active) return;
  go.activeSelf_ = active;
  ApplyActiveChange(go);
}

void World::ParentChanged(GameObject& go) {
  if (const Transform* p = go.transform_.parent(); p && p->gameObject().scene_ != go.scene_) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* o : subtree) o->scene_ = p->gameObject().scene_;
  }
  ApplyActiveChange(go);
}

void World::ApplyActiveChange(GameObject& go) {
  const bool parentActive = !go.transform_.parent_ || go.transform_.parent_->gameObject().activeInHierarchy_;
  std::vector<GameObject*> changed;
  UpdateHierarchyActive(go, parentActive, changed);
  for (GameObject* obj : changed) {
    // Callbacks below may reshape the hierarchy; only objects still in the
    // state we set are visited.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
      Component& c = *obj->components_[i];
      if (c.pendingBatch_ || c.destroyed_) continue;
      if (obj->activeInHierarchy_) {
        if (!c.awake_) {
          Wake(c);
        } else {
          Refresh(c);
        }
      } else {
        Refresh(c);
        Scheduler::Get().StopAll(&c);
      }
    }
  }
}

void World::RunStarts() {
  // Components enabled by a Start get theirs in the same phase.
  for (int pass = 0; pass < 64 && !startQueue_.empty(); ++pass) {
    std::vector<Component*> queue;
    queue.swap(startQueue_);
    for (Component* c : queue) {
      c->startQueued_ = false;
      if (c->started_ || c->destroyed_) continue;
      if (!c->live()) continue;  // re-queued by its next OnEnable
      c->started_ = true;
      Enlist(*c);
      SafeCall(*c, "Start", [&] { c->Start(); });
    }
  }
}

void World::Enlist(Component& c) {
  auto later = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
  for (auto* list : {&updaters_, &fixedUpdaters_})
    list->insert(std::upper_bound(list->begin(), list->end(), &c, later), &c);
}

void World::RunFixedUpdates() {
  // One found to have none leaves the list after the next pass (a component is
  // not touched after its call: the call may have freed it).
  bool none = false;
  for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
    Component* c = fixedUpdaters_[i];
    none = none || c->noFixedUpdate_;
    if (c->noFixedUpdate_ || !c->live()) continue;
    SafeCall(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
  }
  if (none) std::erase_if(fixedUpdaters_, [](const Component* c) { return c->noFixedUpdate_; });
}

void World::RunUpdates() {
  bool none = false;
  for (size_t i = 0; i < updaters_.size(); ++i) {
    Component* c = updaters_[i];
    none = none || c->noUpdate_;
    if (c->noUpdate_ || !c->live()) continue;
    SafeCall(*c, "Update", [&] { c->Update(); });
  }
  if (none) std::erase_if(updaters_, [](const Component* c) { return c->noUpdate_; });
}

void World::SendApplicationPause(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->live()) continue;
    SafeCall(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

// ---------------------------------------------------------------- destruction

void World::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.transform_.children_) CollectSubtree(child->gameObject(), out);
}

void World::Destroy(GameObject& go) {
  if (go.destroyed_) return;
  go.destroyed_ = true;
  pendingObjects_.push_back(&go);
}

void World::Destroy(Component& c) {
  if (c.destroyed_) return;
  pendingComponents_.push_back(&c);
  c.destroyed_ = true;
}

void World::ProcessDestroys() {
  // Callbacks first, with every object still in place; a callback may destroy
  // more, which joins this same pass.
  for (int pass = 0; pass < 64 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++pass) {
    std::vector<Component*> comps;
    comps.swap(pendingComponents_);
    for (Component* c : comps) {
      if (c->enabledState_) {
        c->enabledState_ = false;
        SafeCall(*c, "OnDisable", [&] { c->OnDisable(); });
      }
      Scheduler::Get().StopAll(c);
      if (c->awake_) {
        c->awake_ = false;  // OnDestroy runs once, also if its object follows
        SafeCall(*c, "OnDestroy", [&] { c->OnDestroy(); });
      }
      componentsToFree_.push_back(c);
    }
    std::vector<GameObject*> roots;
    roots.swap(pendingObjects_);
    for (GameObject* root : roots) {
      std::vector<GameObject*> subtree;
      CollectSubtree(*root, subtree);
      for (GameObject* go : subtree) {
        go->destroyed_ = true;
        for (auto& owned : go->components_) {
          Component& c = *owned;
          c.destroyed_ = true;
          if (c.enabledState_) {
            c.enabledState_ = false;
            SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
          }
          Scheduler::Get().StopAll(&c);
        }
      }
      for (GameObject* go : subtree) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
          Component& c = *go->components_[i];
          if (!c.awake_) continue;
          c.awake_ = false;
          SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
      }
      toFree_.insert(toFree_.end(), subtree.begin(), subtree.end());
    }
  }
  FreePending();
}

void World::FreePending() {
  if (toFree_.empty() && componentsToFree_.empty()) return;
  // Drop every raw pointer to a doomed component before anything is freed.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
  std::erase_if(updaters_, [](Component* c) { return c->destroyed_; });
  std::erase_if(fixedUpdaters_, [](Component* c) { return c->destroyed_; });
  // Components destroyed on their own (their object lives on).
  for (Component* c : componentsToFree_) {
    GameObject* go = c->gameObject_;
    if (go->destroyed_) continue;  // freed with its object below
    std::erase_if(go->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  componentsToFree_.clear();
  // Unlink the doomed objects from the hierarchy first, so that no destructor
  // walks into a freed parent or child.
  // Many at once (a scene going) leave the finders' lists in one sweep: taken
  // out one by one, each would search lists as long as the "Untagged" one.
  // Their emptied lists stay for the next scene, which mostly uses the same
  // names again (a level started over), unless the names have grown many.
  const bool sweep = toFree_.size() > 32;
  if (sweep) {
    for (Index* index : {&byName_, &byTag_}) {
      const bool prune = index->size() > kKeptNames;
      for (auto it = index->begin(); it != index->end();) {
        std::erase_if(it->second, [](const GameObject* go) { return go->destroyed_; });
        it = prune && it->second.empty() && &it->second != untagged_ ? index->erase(it) : std::next(it);
      }
    }
  }
  // A child whose parent goes too is not taken out of the parent's list one by
  // one (that list is dropped whole below): a holder of many would search it
  // for every child.
  for (GameObject* go : toFree_) go->freeing_ = true;
  for (GameObject* go : toFree_) {
    if (!sweep) Unindex(*go);
    const Transform* parent = go->transform_.parent_;
    if (parent && parent->gameObject().freeing_) {
      go->transform_.parent_ = nullptr;
      ++Transform::parentChanges_;
      go->transform_.MarkDirty();  // as Detach leaves it
    } else {
      go->transform_.Detach();
    }
  }
  for (GameObject* go : toFree_) go->transform_.children_.clear();
  toFree_.clear();
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->destroyed_; });
}

void World::DestroyAll() {
  for (auto& go : objects_)
    if (!go->transform_.parent_) Destroy(*go);
  ProcessDestroys();
  active_->physics.reset();
  persistent_->physics.reset();
  DropStaged();
  active_ = std::make_unique<Scene>();
  active_->loaded = true;
}

// ---------------------------------------------------------------- scenes

void World::MakePersistent(GameObject& go) {
  GameObject& root = go.transform_.root()->gameObject();
  if (&root != &go)
    Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping its root '" + root.name() + "'");
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* o : subtree) o->scene_ = persistent_.get();
}

void World::ReplaceActiveScene(int index, const std::string& name) {
  for (auto& go : objects_)
    if (go->scene_ == active_.get() && !go->transform_.parent_) Destroy(*go);
  // The whole physics world goes first and frees its bodies at once; taken
  // apart collider by collider, Box2D searches its list of new proxies for
  // each one, which is quadratic for a level that has not stepped yet.
  active_->physics.reset();
  ProcessDestroys();
  active_->physics.reset();
  active_ = std::make_unique<Scene>();
  active_->buildIndex = index;
  active_->name = name;
  active_->loaded = true;
}

Scene* World::BeginStaged(int index, const std::string& name) {
  DropStaged();
  staged_ = std::make_unique<Scene>();
  staged_->buildIndex = index;
  staged_->name = name;
  return staged_.get();
}

void World::ResumeStaged(const std::function<void()>& work) {
  if (!staged_) return;
  Scene* previous = building_;
  building_ = staged_.get();
  BeginBatch();
  work();
  EndBatch();
  building_ = previous;
}

void World::ActivateStaged() {
  if (!staged_) return;
  for (auto& go : objects_)
    if (go->scene_ == active_.get() && !go->transform_.parent_) Destroy(*go);
  active_->physics.reset();  // at once, as in ReplaceActiveScene
  ProcessDestroys();
  active_->physics.reset();
  active_ = std::move(staged_);
  active_->loaded = true;
  std::vector<Component*> batch;
  batch.swap(stagedBatch_);
  for (Component* c : batch) {
    c->pendingBatch_ = false;
    if (!c->destroyed_ && c->gameObject_->activeInHierarchy_) Wake(*c);
  }
}

void World::DropStaged() {
  if (!staged_) return;
  for (auto& go : objects_)
    if (go->scene_ == staged_.get() && !go->transform_.parent_) Destroy(*go);
  for (Component* c : stagedBatch_) c->pendingBatch_ = false;
  stagedBatch_.clear();
  ProcessDestroys();
  staged_.reset();
}

// ---------------------------------------------------------------- finders

bool World::IsFindable(const GameObject& go) const {
  return go.activeInHierarchy_ && !go.destroyed_ && go.scene_ && go.scene_->loaded;
}

void World::AddToIndex(GameObject& go) {
  byName_[go.name_].push_back(&go);
  if (go.tag_ == GameObject::kUntagged) {
    untagged_->push_back(&go);
  } else {
    byTag_[go.tag_].push_back(&go);
  }
}

namespace {
void EraseFrom(World::Index& map, const std::string& key, GameObject* go, const std::vector<GameObject*>* keep) {
  auto it = map.find(key);
  if (it == map.end()) return;
  // An object is in a list once, and mostly near its end: lists are in the
  // order objects were made, and a tag is mostly set just after that.
  auto& list = it->second;
  if (auto at = std::find(list.rbegin(), list.rend(), go); at != list.rend()) list.erase(std::next(at).base());
  if (list.empty() && &list != keep) map.erase(it);
}

void InsertOrdered(std::vector<GameObject*>& list, GameObject* go, uint64_t (*order)(const GameObject*)) {
  auto pos = std::upper_bound(list.begin(), list.end(), go,
                              [order](const GameObject* a, const GameObject* b) { return order(a) < order(b); });
  list.insert(pos, go);
}
}  // namespace

void World::Unindex(GameObject& go) {
  EraseFrom(byName_, go.name_, &go, nullptr);
  EraseFrom(byTag_, go.tag_, &go, untagged_);
}

void World::Reindex(GameObject& go, const std::string& oldName, const std::string& oldTag) {
  auto order = [](const GameObject* g) { return g->order_; };
  if (oldName != go.name_) {
    EraseFrom(byName_, oldName, &go, nullptr);
    InsertOrdered(byName_[go.name_], &go, order);
  }
  if (oldTag != go.tag_) {
    EraseFrom(byTag_, oldTag, &go, untagged_);
    InsertOrdered(byTag_[go.tag_], &go, order);
  }
}

GameObject* World::FindByName(std::string_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  for (GameObject* go : it->second)
    if (IsFindable(*go)) return go;
  return nullptr;
}

GameObject* World::FindByTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  for (GameObject* go : it->second)
    if (IsFindable(*go)) return go;
  return nullptr;
}

std::vector<GameObject*> World::FindAllByTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  for (GameObject* go : it->second)
    if (IsFindable(*go)) out.push_back(go);
  return out;
}

// ---------------------------------------------------------------- dispatch

void Dispatch::TriggerEnter(Component& c, Collider2D& other) {
  SafeCall(c, "OnTriggerEnter2D", [&] { c.OnTriggerEnter2D(other); });
}

void Dispatch::TriggerExit(Component& c, Collider2D& other) {
  SafeCall(c, "OnTriggerExit2D", [&] { c.OnTriggerExit2D(other); });
}

namespace {
std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

void RegisterResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

void RunResetHooks() {
  for (auto& h : ResetHooks()) h();
}

}  // namespace engine::detail
