/*
 * Holds tasks posted from any thread until Drain runs them on its caller's thread, in posting
 * order.
 */
#include "platform/core/main_thread.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {
std::mutex& QueueMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(QueueMutex());
  Queue().push_back(std::move(fn));
}

int MainThread::Drain() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(QueueMutex());
    if (Queue().empty()) return 0;
    // Taking the whole queue lets tasks run without the lock, so a task may call Post; what it
    // posts waits for the next Drain.
    work.swap(Queue());
  }
  for (auto& fn : work) {
    // A task that throws is logged and still counted, and the tasks after it run.
    try {
      fn();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("main-thread task failed: ") + e.what());
    } catch (...) {
      Debug::LogError("main-thread task failed");
    }
  }
  return static_cast<int>(work.size());
}

void MainThread::Clear() {
  std::lock_guard lock(QueueMutex());
  Queue().clear();
}

}  // namespace engine
