#pragma once
// Base of everything that lives in a scene, and the weak reference to it.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace engine {

// Objects carry a life token: a Ref reads empty once the object is freed, so a
// class-wide instance pointer can never dangle across a scene change. The
// token is made when it is first asked for (main thread, as every scene
// call): most objects of a scene are never referred to that way, and a level
// makes and frees hundreds of them.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<const void> lifeToken() const {
    if (!life_) life_ = std::make_shared<char>(0);
    return life_;
  }
  uint64_t instanceId() const { return id_; }

  // Objects and components come from blocks kept by size for the next ones
  // (see object.cpp): a level makes and frees a few hundred at every build.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  // The unsized form: not every compiler declares the sized one by default.
  static void operator delete(void* block, std::size_t /*size*/, std::align_val_t align) noexcept {
    ::operator delete(block, align);
  }

 private:
  mutable std::shared_ptr<const void> life_;
  uint64_t id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}   // NOLINT: lets `instance = nullptr` read naturally
  Ref(T* p) { reset(p); }  // NOLINT: `instance = this` is the usual idiom
  Ref& operator=(T* p) {
    reset(p);
    return *this;
  }

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing an empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

  void reset(T* p = nullptr) {
    ptr_ = p;
    if (p) {
      life_ = static_cast<const Object*>(p)->lifeToken();
    } else {
      life_.reset();
    }
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace engine
