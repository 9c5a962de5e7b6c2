#pragma once
// Internal: the routine scheduler behind Component::StartRoutine.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace engine::detail {

enum class WaitKind { None, Seconds, Frame, FixedStep, Poll };

struct RoutineTask {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle root{};
  Routine::Handle leaf{};  // the innermost routine, the one that waits
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t frame = 0;
  int64_t step = 0;
  const PollAwaiter* poll = nullptr;
  bool running = false;
  bool finished = false;
  bool failed = false;
  bool dead = false;  // stopped; its frame is destroyed as soon as it is not running
};

class Scheduler {
 public:
  static Scheduler& Get();

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(Component* owner, RoutineHandle handle);
  void StopAll(Component* owner);
  void Clear();

  void ResumeAfterFixedStep();
  void ResumeFrame();
  size_t taskCount() const { return tasks_.size(); }

 private:
  void Resume(RoutineTask& t);
  void Kill(RoutineTask& t);
  void Compact();

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  uint64_t nextId_ = 0;
  int iterating_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine::detail
