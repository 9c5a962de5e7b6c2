#pragma once
// Timed routines: C++20 coroutines that belong to a component and resume on the
// main thread at fixed points of the frame.
//
//   engine::Routine FuelRoutine() {
//     co_await engine::WaitForSeconds{0.5f};
//     while (x >= 0) { ...; co_await engine::WaitForFixedUpdate{}; }
//   }
//   handle = StartRoutine(FuelRoutine());
//
// StartRoutine runs the routine at once up to its first co_await. Destroying the
// owner, or deactivating its object, destroys the coroutine frame without
// resuming it, so a routine never runs against a dead component.
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class Component;
namespace detail {
struct RoutineTask;
class Scheduler;
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineTask* task = nullptr;
    Handle parent{};  // the routine that awaits this one, if any

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }

  // Awaiting a routine runs it as part of the awaiting one; the awaiter
  // continues when it has finished.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class detail::Scheduler;
  explicit Routine(Handle h) : h_(h) {}
  Handle release() { return std::exchange(h_, {}); }
  Handle h_{};
};

// Identifies a started routine; a stale handle is harmless.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Waits this many seconds of game time (scaled: nothing passes at timeScale 0).
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes right after the next physics step (never while timeScale is 0).
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Base of awaitables that finish on their own (a web request, a scene load):
// polled once per frame in the routine phase until IsDone() holds.
class PollAwaiter {
 public:
  virtual ~PollAwaiter() = default;
  virtual bool IsDone() const = 0;
  bool await_ready() const { return IsDone(); }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
