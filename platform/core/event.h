#pragma once
// Multicast events. A listener added with its owner is held weakly: once the
// owner is freed it is skipped, never called. Raise() calls the listeners in
// order of addition over a copy of the list, so a listener may add or remove
// listeners (or destroy things) while the event is being raised.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"

namespace engine {

namespace detail {
// Identity of a member function, comparable without knowing its class.
struct MethodKey {
  std::array<unsigned char, 2 * sizeof(void*)> bytes{};
  const std::type_info* type = nullptr;
  bool operator==(const MethodKey& o) const { return bytes == o.bytes && type && o.type && *type == *o.type; }
  template <class M>
  static MethodKey Of(M method) {
    static_assert(sizeof(M) <= sizeof(std::array<unsigned char, 2 * sizeof(void*)>));
    MethodKey k;
    std::memcpy(k.bytes.data(), &method, sizeof(M));
    k.type = &typeid(M);
    return k;
  }
};
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  template <class T>
  void Add(T* owner, void (T::*method)(Args...)) {
    static_assert(std::is_base_of_v<Object, T>, "owners of event listeners are engine objects");
    Prune();
    listeners_.push_back(Listener{0, owner, owner->lifeToken(), true, detail::MethodKey::Of(method),
                                  [owner, method](Args... args) { (owner->*method)(args...); }});
  }

  // Removes the most recently added listener with this owner and member.
  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    const auto key = detail::MethodKey::Of(method);
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
      if (it->owner == owner && it->key == key) {
        listeners_.erase(std::next(it).base());
        return;
      }
    }
  }

  // A listener without an owner; the token removes it again.
  uint64_t Add(Callback fn) {
    Prune();
    const uint64_t token = ++nextToken_;
    listeners_.push_back(Listener{token, nullptr, {}, false, {}, std::move(fn)});
    return token;
  }

  // A lambda that lives as long as its owner.
  uint64_t AddFor(const Object* owner, Callback fn) {
    Prune();
    const uint64_t token = ++nextToken_;
    listeners_.push_back(Listener{token, owner, owner->lifeToken(), true, {}, std::move(fn)});
    return token;
  }

  void Remove(uint64_t token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (token != 0 && it->token == token) {
        listeners_.erase(it);
        return;
      }
    }
  }

  // Replaces the whole list (the owner of a slot assigns it).
  template <class T>
  void Assign(T* owner, void (T::*method)(Args...)) {
    listeners_.clear();
    Add(owner, method);
  }
  uint64_t Assign(Callback fn) {
    listeners_.clear();
    return Add(std::move(fn));
  }
  void Clear() { listeners_.clear(); }

  void Raise(Args... args) const {
    if (listeners_.empty()) return;
    const std::vector<Listener> copy = listeners_;
    for (const auto& l : copy) {
      if (l.weak && l.life.expired()) continue;
      l.fn(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  // Number of listeners whose owner is still alive.
  size_t size() const {
    size_t n = 0;
    for (const auto& l : listeners_) n += (!l.weak || !l.life.expired()) ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Listener {
    uint64_t token;
    const void* owner;
    std::weak_ptr<const void> life;
    bool weak;
    detail::MethodKey key;
    Callback fn;
  };
  void Prune() {
    std::erase_if(listeners_, [](const Listener& l) { return l.weak && l.life.expired(); });
  }
  std::vector<Listener> listeners_;
  uint64_t nextToken_ = 0;
};

// The list of actions a scene binds to a widget (a button's click list, a
// panel's on/off lists). Members can be bound with fixed arguments.
class Actions : public Event<> {
 public:
  using Event<>::Add;
  template <class T, class... P, class... A>
  void AddCall(T* owner, void (T::*method)(P...), A&&... args) {
    static_assert(std::is_base_of_v<Object, T>);
    AddFor(owner, [owner, method, bound = std::make_tuple(std::forward<A>(args)...)]() {
      std::apply([&](const auto&... a) { (owner->*method)(a...); }, bound);
    });
  }
  void Invoke() const { Raise(); }
};

}  // namespace engine
