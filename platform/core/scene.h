#pragma once
// Scenes: registered by index and name with a builder that creates their
// objects. Loads happen at the end of the frame.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/routine.h"

namespace engine {

// Per-scene data owned by other modules (the physics world). The core only
// owns and destroys it, after the scene's objects.
class SceneExtension {
 public:
  virtual ~SceneExtension() = default;
  virtual void FixedStep(float dt) = 0;
};

struct Scene {
  int buildIndex = -1;
  std::string name;
  bool loaded = false;      // objects are live and findable
  bool persistent = false;  // the scene of objects kept across loads
  std::unique_ptr<SceneExtension> physics;
};

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
};

// A scene builder that reports progress: `co_yield 0.5f;` between pieces of work.
class BuildSteps {
 public:
  struct promise_type {
    float progress = 0;
    BuildSteps get_return_object() { return BuildSteps{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(float p) noexcept {
      progress = p;
      return {};
    }
    void return_void() {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  BuildSteps(BuildSteps&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  BuildSteps& operator=(BuildSteps&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~BuildSteps() {
    if (h_) h_.destroy();
  }
  // Runs the next piece; false when the builder has finished.
  bool Next() {
    if (!h_ || h_.done()) return false;
    h_.resume();
    return !h_.done();
  }
  float progress() const { return h_ ? h_.promise().progress : 1.0f; }

 private:
  explicit BuildSteps(Handle h) : h_(h) {}
  Handle h_{};
};

// An asynchronous scene load. progress follows the builder's pieces and stops
// at 0.9 once the scene is built and waiting; isDone when it is the active scene.
class AsyncOperation : public PollAwaiter {
 public:
  struct State {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
  };
  AsyncOperation() : state_(std::make_shared<State>()) {}
  explicit AsyncOperation(std::shared_ptr<State> s) : state_(std::move(s)) {}

  float progress() const { return state_->progress; }
  bool isDone() const { return state_->isDone; }
  bool allowSceneActivation() const { return state_->allowSceneActivation; }
  void SetAllowSceneActivation(bool allow) { state_->allowSceneActivation = allow; }
  bool IsDone() const override { return state_->isDone; }

 private:
  std::shared_ptr<State> state_;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  using SteppedBuilder = std::function<BuildSteps()>;

  static void Register(int index, std::string name, Builder builder);
  static void RegisterStepped(int index, std::string name, SteppedBuilder builder);
  static void ClearRegistrations();
  static int sceneCountInBuildSettings();
  static bool IsRegistered(int index);

  // Replaces the active scene at the end of this frame. An unknown scene logs
  // an error and changes nothing.
  static void LoadScene(int index);
  static void LoadScene(std::string_view name);
  static AsyncOperation LoadSceneAsync(int index);

  static SceneInfo GetActiveScene();
};

}  // namespace engine
