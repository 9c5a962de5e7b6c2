/*
 * Runs routines as tasks owned by the scheduler. An awaiter suspends the coroutine and writes what
 * it waits for into the task; ResumeFrame and ResumeAfterFixedStep later compare that with the
 * clock, the frame or the step count and resume the task's leaf. Routines that await each other
 * share one task, and leaf follows the innermost one. Since a routine may start or stop others
 * while it runs, a running frame is never destroyed and tasks_ is compacted only once no pass is
 * active, apart from Clear.
 */
#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace engine {

using detail::RoutineTask;
using detail::WaitKind;

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  RoutineTask* t = p.task;
  // A finished child hands control straight to its parent within the same resume. After a failure
  // the parent is not continued: the whole task is marked finished instead.
  if (p.parent && t && !t->failed) {
    t->leaf = p.parent;
    return p.parent;
  }
  if (t) t->finished = true;
  return std::noop_coroutine();
}

// Rethrows only to read the message. The coroutine then reaches its final suspend, where the
// failed flag ends the task together with the routines awaiting this one.
void Routine::promise_type::unhandled_exception() noexcept {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Debug::LogError("exception in a routine: " + what);
  if (task) task->failed = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = h_.promise();
  // The child joins its parent's task, so its own waits are recorded where the scheduler looks.
  // Returning its handle starts it at once, without waiting for a frame.
  child.task = parent.promise().task;
  child.parent = parent;
  if (child.task) child.task->leaf = h_;
  return h_;
}

namespace {
RoutineTask* TaskOf(Routine::Handle h) { return h.promise().task; }
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* t = TaskOf(h)) {
    t->wait = WaitKind::Seconds;
    t->until = Time::timeAsDouble() + seconds;
    // Remembering the frame makes even a wait of 0 seconds last until a later frame.
    t->frame = Time::frameCount;
  }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* t = TaskOf(h)) {
    t->wait = WaitKind::Frame;
    t->frame = Time::frameCount;
  }
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* t = TaskOf(h)) {
    t->wait = WaitKind::FixedStep;
    t->step = Time::fixedStepCount();
  }
}

void PollAwaiter::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineTask* t = TaskOf(h)) {
    t->wait = WaitKind::Poll;
    // Borrowed pointer: the awaiter has to outlive the wait. Resume clears it before the coroutine
    // goes on.
    t->poll = this;
    t->frame = Time::frameCount;
  }
}

// ------------------------------------------------------------- Scheduler

namespace detail {

Scheduler& Scheduler::Get() {
  static Scheduler s;
  return s;
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  // Takes the frame over from the Routine, whose destructor would otherwise destroy it when this
  // call returns.
  Routine::Handle h = routine.release();
  if (!h) return {};
  auto task = std::make_unique<RoutineTask>();
  task->id = ++nextId_;
  task->owner = owner;
  task->root = task->leaf = h;
  h.promise().task = task.get();
  RoutineTask& t = *task;
  tasks_.push_back(std::move(task));
  // Copied before Resume, because a routine that finishes at once may have its task freed in
  // there.
  const RoutineHandle handle{t.id};
  Resume(t);
  return handle;
}

void Scheduler::Resume(RoutineTask& t) {
  if (t.dead || t.finished) return;
  t.wait = WaitKind::None;
  t.poll = nullptr;
  t.running = true;
  // Holds off compaction while the routine runs, so t survives any Start or Stop the routine
  // makes.
  ++iterating_;
  t.leaf.resume();
  --iterating_;
  t.running = false;
  if (t.finished || t.dead) Kill(t);
}

void Scheduler::Kill(RoutineTask& t) {
  t.dead = true;
  needsCompact_ = true;
  // Destroying a frame that is executing is undefined behaviour, so a routine that stops itself is
  // only marked here; Resume calls Kill again once it has suspended.
  if (t.running || !t.root) return;  // destroyed when it returns to the scheduler
  // Root is emptied before the frame is destroyed, so a destructor in it that stops the same task
  // again finds nothing left to destroy.
  Routine::Handle root = std::exchange(t.root, {});
  t.leaf = {};
  root.destroy();
  if (iterating_ == 0) Compact();
}

void Scheduler::Stop(Component* owner, RoutineHandle handle) {
  if (!handle) return;
  for (auto& t : tasks_)
    if (t->id == handle.id && t->owner == owner && !t->dead) {
      // Kill may compact tasks_ and invalidate the loop, hence the immediate return.
      Kill(*t);
      return;
    }
}

void Scheduler::StopAll(Component* owner) {
  ++iterating_;
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i]->owner == owner && !tasks_[i]->dead) Kill(*tasks_[i]);
  --iterating_;
  if (iterating_ == 0 && needsCompact_) Compact();
}

void Scheduler::Clear() {
  ++iterating_;
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (!tasks_[i]->dead) Kill(*tasks_[i]);
  --iterating_;
  Compact();
}

void Scheduler::Compact() {
  needsCompact_ = false;
  std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->dead && !t->root; });
}

void Scheduler::ResumeAfterFixedStep() {
  const int64_t step = Time::fixedStepCount();
  ++iterating_;
  // The size is fixed up front: routines started during the pass have already run to their first
  // wait and are left for a later pass.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask& t = *tasks_[i];
    if (!t.dead && t.wait == WaitKind::FixedStep && step > t.step) Resume(t);
  }
  --iterating_;
  if (iterating_ == 0 && needsCompact_) Compact();
}

void Scheduler::ResumeFrame() {
  // Float sums of frame times land a hair short of a wait's end; this keeps a
  // 0.1 s wait at 60 frames per second to six frames, not seven.
  constexpr double kTimeSlack = 1e-6;
  const int64_t frame = Time::frameCount;
  const double now = Time::timeAsDouble();
  ++iterating_;
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.dead) continue;
    bool ready = false;
    switch (t.wait) {
      case WaitKind::Seconds:
        ready = frame > t.frame && now + kTimeSlack >= t.until;
        break;
      case WaitKind::Frame:
        ready = frame > t.frame;
        break;
      case WaitKind::Poll:
        ready = t.poll && t.poll->IsDone();
        break;
      case WaitKind::FixedStep:
      case WaitKind::None:
        break;
    }
    if (ready) Resume(t);
  }
  --iterating_;
  if (iterating_ == 0 && needsCompact_) Compact();
}

}  // namespace detail

// ------------------------------------------------------------- Component

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) {
    Debug::LogWarning("a routine cannot start on '" + name() + "': its object is inactive");
    return {};
  }
  return detail::Scheduler::Get().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { detail::Scheduler::Get().Stop(this, handle); }

void Component::StopAllRoutines() { detail::Scheduler::Get().StopAll(this); }

}  // namespace engine
