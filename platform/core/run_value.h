#pragma once
// Class-wide values that start at a known value with every run of the
// application. engine::ResetRun() puts all of them back, so tests can start a
// fresh "run" inside one process. Only for values of static storage duration.
#include <ostream>
#include <utility>

namespace engine {
namespace detail {
void RegisterRunValue(const void* key, void (*reset)(void*), void* self);
void UnregisterRunValue(const void* key);
void ResetRunValues();
}  // namespace detail

template <class T>
class RunValue {
 public:
  RunValue() : RunValue(T{}) {}
  RunValue(T initial) : value_(initial), initial_(std::move(initial)) {  // NOLINT: reads like a plain value
    detail::RegisterRunValue(this, &RunValue::ResetThunk, this);
  }
  ~RunValue() { detail::UnregisterRunValue(this); }
  RunValue(const RunValue&) = delete;
  RunValue& operator=(const RunValue&) = delete;

  RunValue& operator=(const T& v) {
    value_ = v;
    return *this;
  }
  operator T&() { return value_; }              // NOLINT
  operator const T&() const { return value_; }  // NOLINT
  T& get() { return value_; }
  const T& get() const { return value_; }
  T* operator->() { return &value_; }

  template <class U>
  RunValue& operator+=(const U& v) {
    value_ += v;
    return *this;
  }
  template <class U>
  RunValue& operator-=(const U& v) {
    value_ -= v;
    return *this;
  }
  RunValue& operator++() {
    ++value_;
    return *this;
  }
  RunValue& operator--() {
    --value_;
    return *this;
  }

  friend std::ostream& operator<<(std::ostream& os, const RunValue& v) { return os << v.value_; }

 private:
  static void ResetThunk(void* self) {
    auto* me = static_cast<RunValue*>(self);
    me->value_ = me->initial_;
  }
  T value_;
  T initial_;
};

}  // namespace engine
