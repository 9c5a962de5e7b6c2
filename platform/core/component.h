#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, in this order: Awake (at creation, once the object is active in the
// hierarchy), OnEnable, Start (once, before the first FixedUpdate or Update),
// Update every frame, FixedUpdate every physics step, the trigger and pause
// messages, OnDisable, OnDestroy. Within a phase components run in creation order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
namespace detail {
class World;
struct Dispatch;
template <class T>
T* ComponentCast(Component* c);
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabledSelf_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }  // Destroy() was called

  template <class T>
  T* GetComponent() const;

  // Routines run on this component and die with it.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls a member of this component once, after `delay` seconds of game time.
  template <class T>
  void Invoke(void (T::*method)(), float delay) {
    StartRoutine(InvokeAfter(static_cast<T*>(this), method, delay));
  }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions mark the component as having no per-frame work, so the
  // loop stops calling them after the first time.
  virtual void Update();
  virtual void FixedUpdate();
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class detail::World;
  friend struct detail::Dispatch;
  template <class T>
  friend T* detail::ComponentCast(Component* c);

  template <class T>
  static Routine InvokeAfter(T* self, void (T::*method)(), float delay) {
    co_await WaitForSeconds{delay};
    (self->*method)();
  }

  bool live() const { return awake_ && enabledSelf_ && !destroyed_ && activeObject(); }
  bool activeObject() const;

  GameObject* gameObject_ = nullptr;
  bool enabledSelf_ = true;
  bool awake_ = false;
  bool enabledState_ = false;  // OnEnable has run and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;     // Destroy() was called; freed at the end of the frame
  bool pendingBatch_ = false;  // built by a scene builder or Instantiate, not yet woken
  bool noUpdate_ = false;
  bool noFixedUpdate_ = false;
  uint64_t serial_ = 0;  // creation order among all components
  int typeIndex_ = -1;   // this component's dynamic type in ComponentCast's tables, once looked up
};

namespace detail {

// A small number for a dynamic type of component, the same for every call.
int ComponentTypeIndex(const std::type_info& type);

// dynamic_cast<T*>(c), remembered per dynamic type: a failing dynamic_cast
// walks the type's bases comparing their names as strings, and component
// lookups (most of them misses) run for every widget a press passes over and
// for much of each frame. Whether a component's type is a T, and where in it
// the T lies, depends on the type alone, so each answer is worked out once.
// Only for components alive and whole (not in a constructor or destructor).
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX, kNotA = PTRDIFF_MIN;
  if (c->typeIndex_ < 0) c->typeIndex_ = ComponentTypeIndex(typeid(*c));
  const auto slot = static_cast<size_t>(c->typeIndex_);
  thread_local std::vector<std::ptrdiff_t> offsets;  // by type index: where the T is, or not a T
  if (slot >= offsets.size()) offsets.resize(slot + 1, kUnknown);
  std::ptrdiff_t& offset = offsets[slot];
  // The T and the Component are parts of one object: the offset is taken and
  // applied on its bytes.
  auto* bytes = reinterpret_cast<unsigned char*>(c);
  if (offset == kUnknown) {
    T* t = dynamic_cast<T*>(c);
    offset = t ? reinterpret_cast<unsigned char*>(const_cast<std::remove_cv_t<T>*>(t)) - bytes : kNotA;
    return t;
  }
  return offset == kNotA ? nullptr : reinterpret_cast<T*>(bytes + offset);
}

}  // namespace detail

}  // namespace engine
