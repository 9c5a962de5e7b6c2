/*
 * Drives the game one frame at a time, calling the world, scheduler, scene loader and hooks in a
 * fixed order. Frame first settles the shared clock in Time, then pays out scaled time in whole
 * physics steps through FixedStep. The per-frame work follows, once the clock holds the frame's
 * own values again.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/main_thread.h"
#include "platform/core/run_value.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {
namespace {
bool g_quit = false;
}  // namespace

// deltaTime holds the step length while a step runs; Frame restores its own value afterwards. The
// step is counted before routines resume, so fixedSteps_ already includes it for them.
void Engine::FixedStep(double dt) {
  auto& world = detail::World::Get();
  Time::inFixedStep_ = true;
  Time::deltaTime = static_cast<float>(dt);
  world.RunFixedUpdates();
  for (Scene* s : world.loadedScenes())
    if (s->physics) s->physics->FixedStep(static_cast<float>(dt));
  ++Time::fixedSteps_;
  detail::Scheduler::Get().ResumeAfterFixedStep();
  Time::inFixedStep_ = false;
}

void Time::Reset() {
  deltaTime = 0;
  unscaledDeltaTime = 0;
  fixedDeltaTime = 0.02f;
  timeScale = 1;
  maximumStepsPerFrame = 5;
  frameCount = 0;
  time_ = 0;
  unscaledTime_ = 0;
  accumulator_ = 0;
  fixedSteps_ = 0;
  inFixedStep_ = false;
}

Engine::Hooks& Engine::hooks() {
  static Hooks h;
  return h;
}

void Engine::Start(int firstScene) { detail::SceneLoader::LoadNow(firstScene); }

void Engine::Frame(double realSeconds) {
  auto& world = detail::World::Get();
  auto& hooks = Engine::hooks();
  realSeconds = std::max(0.0, realSeconds);
  ++Time::frameCount;

  MainThread::Drain();             // 1
  if (hooks.input) hooks.input();  // 2

  // Game time advances after input, so a pause pressed in this frame already
  // holds this frame's physics.
  const double scale = std::max(0.0f, Time::timeScale);
  const double scaled = realSeconds * scale;
  Time::unscaledDeltaTime = static_cast<float>(realSeconds);
  Time::unscaledTime_ += realSeconds;
  Time::deltaTime = static_cast<float>(scaled);
  Time::time_ += scaled;

  world.RunStarts();  // 3

  // At scale 0 the accumulator keeps its remainder, and Updates still run with deltaTime 0.
  if (scale > 0) {  // 4
    const double fixed = Time::fixedDeltaTime;
    Time::accumulator_ += scaled;
    int steps = 0;
    // The tolerance lets a step run when rounding leaves the sum just short. With a 0.02 step and
    // a limit of 5, a 0.25 s frame spends 0.1 and has its remaining 0.15 cleared, while a 0.05 s
    // frame runs two steps and carries 0.01 over.
    while (Time::accumulator_ + 1e-9 >= fixed && steps < Time::maximumStepsPerFrame) {
      Time::accumulator_ -= fixed;
      ++steps;
      FixedStep(fixed);
    }
    // A long gap (a stall, a breakpoint) is dropped rather than caught up.
    if (Time::accumulator_ >= fixed) Time::accumulator_ = 0;
    Time::deltaTime = static_cast<float>(scaled);
  }

  world.RunUpdates();                      // 5
  detail::Scheduler::Get().ResumeFrame();  // 6
  detail::SceneLoader::AdvanceAsync();
  world.ProcessDestroys();  // 7
  detail::SceneLoader::ApplyPending();
  if (hooks.render) hooks.render();  // 8
  if (hooks.endFrame) hooks.endFrame();
}

void Engine::SetApplicationPaused(bool paused) { detail::World::Get().SendApplicationPause(paused); }

void Engine::Shutdown() {
  detail::SceneLoader::Reset();
  detail::World::Get().DestroyAll();
  detail::Scheduler::Get().Clear();
}

bool Engine::quitRequested() { return g_quit; }
void Engine::RequestQuit() { g_quit = true; }

// Teardown comes first, while Time and the run values still hold; clearing the queue and quit flag
// later also drops what teardown itself posts or requests.
void ResetRun() {
  Engine::Shutdown();
  detail::ResetRunValues();
  Time::Reset();
  MainThread::Clear();
  detail::RunResetHooks();
  g_quit = false;
}

}  // namespace engine
