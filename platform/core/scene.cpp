/*
 * Maps scene indexes to builders and carries out loads in two stages: a request is only recorded,
 * and the frame loop acts on it through SceneLoader. A direct load replaces the active scene and
 * builds the new one in one go. An asynchronous load builds a staged scene one piece per
 * AdvanceAsync call, then ApplyPending activates it. Both use stepped builders, a plain one being
 * wrapped as a single piece.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"

namespace engine {
namespace {

struct Registration {
  std::string name;
  SceneManager::SteppedBuilder builder;
};

struct AsyncLoad {
  int index = -1;
  // Optional because BuildSteps has no default constructor.
  std::optional<BuildSteps> steps;
  std::shared_ptr<AsyncOperation::State> state;
  bool built = false;
};

struct LoaderState {
  std::map<int, Registration> scenes;
  std::optional<int> pending;
  std::optional<AsyncLoad> async;
};

LoaderState& State() {
  static LoaderState s;
  return s;
}

// Taken by value so the coroutine frame owns its copy: the body runs only at the first Next(),
// when a referenced argument could be gone.
BuildSteps RunPlain(SceneManager::Builder builder) {
  builder();
  co_return;
}

const Registration* Lookup(int index) {
  auto it = State().scenes.find(index);
  return it == State().scenes.end() ? nullptr : &it->second;
}

void Drive(BuildSteps& steps) {
  while (steps.Next()) {
  }
}

}  // namespace

// The coroutine still reaches its end after the log, so a failed builder counts as finished and
// its load goes on with whatever it had created.
void BuildSteps::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("scene builder failed: ") + e.what());
  } catch (...) {
    Debug::LogError("scene builder failed");
  }
}

void SceneManager::Register(int index, std::string name, Builder builder) {
  // The lambda passes a copy of b, so the scene can be loaded repeatedly. An index registered
  // twice keeps the later entry.
  State().scenes[index] = Registration{std::move(name), [b = std::move(builder)] { return RunPlain(b); }};
}

void SceneManager::RegisterStepped(int index, std::string name, SteppedBuilder builder) {
  State().scenes[index] = Registration{std::move(name), std::move(builder)};
}

void SceneManager::ClearRegistrations() { State().scenes.clear(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(State().scenes.size()); }

bool SceneManager::IsRegistered(int index) { return Lookup(index) != nullptr; }

void SceneManager::LoadScene(int index) {
  if (!Lookup(index)) {
    Debug::LogError("Scene with build index " + std::to_string(index) + " couldn't be loaded: it is not registered");
    return;
  }
  // A later request in the same frame overwrites this one.
  State().pending = index;
}

void SceneManager::LoadScene(std::string_view name) {
  // The map is sorted by index, so of two scenes with the same name the lower index wins.
  for (const auto& [index, reg] : State().scenes)
    if (reg.name == name) {
      State().pending = index;
      return;
    }
  Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
}

AsyncOperation SceneManager::LoadSceneAsync(int index) {
  auto state = std::make_shared<AsyncOperation::State>();
  const Registration* reg = Lookup(index);
  if (!reg) {
    Debug::LogError("Scene with build index " + std::to_string(index) + " couldn't be loaded: it is not registered");
    state->isDone = true;  // nothing will ever come; do not leave an awaiting routine hanging
    return AsyncOperation(state);
  }
  auto& loader = State();
  if (loader.async) loader.async->state->isDone = true;  // superseded
  detail::World::Get().BeginStaged(index, reg->name);
  loader.async = AsyncLoad{index, reg->builder(), state, false};
  return AsyncOperation(state);
}

SceneInfo SceneManager::GetActiveScene() {
  const Scene* s = detail::World::Get().activeScene();
  return {s->buildIndex, s->name};
}

namespace detail {

void SceneLoader::LoadNow(int index) {
  const Registration* reg = Lookup(index);
  if (!reg) {
    Debug::LogError("Scene with build index " + std::to_string(index) + " couldn't be loaded: it is not registered");
    return;
  }
  World& w = World::Get();
  w.ReplaceActiveScene(index, reg->name);
  BuildSteps steps = reg->builder();
  w.BeginBatch();
  Drive(steps);
  w.EndBatch();
}

void SceneLoader::AdvanceAsync() {
  auto& loader = State();
  if (!loader.async || loader.async->built) return;
  AsyncLoad& a = *loader.async;
  bool more = false;
  World::Get().ResumeStaged([&] { more = a.steps->Next(); });
  // Capped so that a builder yielding 0.95 still shows 0.9; the rest is left for activation.
  a.state->progress = std::min(a.steps->progress(), 0.9f);
  if (!more) {
    a.built = true;
    a.state->progress = 0.9f;
  }
}

void SceneLoader::ApplyPending() {
  auto& loader = State();
  if (loader.pending) {
    const int index = *loader.pending;
    // Cleared before the load, so a LoadScene call made by the builder itself stays pending for
    // the next ApplyPending.
    loader.pending.reset();
    if (loader.async) {
      // A direct load cancels the asynchronous one. Its operation is still marked done, or a
      // routine awaiting it would wait forever.
      loader.async->state->isDone = true;
      loader.async.reset();
      World::Get().DropStaged();
    }
    LoadNow(index);
    return;
  }
  if (loader.async && loader.async->built && loader.async->state->allowSceneActivation) {
    // Holds the state past the reset of loader.async. isDone is set after activation, so a routine
    // that sees it finds the new scene active.
    auto state = loader.async->state;
    loader.async.reset();
    World::Get().ActivateStaged();
    state->progress = 1.0f;
    state->isDone = true;
  }
}

void SceneLoader::Reset() {
  auto& loader = State();
  loader.pending.reset();
  if (loader.async) loader.async->state->isDone = true;
  loader.async.reset();
}

}  // namespace detail
}  // namespace engine
