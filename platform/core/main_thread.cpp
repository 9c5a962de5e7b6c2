#include "platform/core/main_thread.h"

#include <atomic>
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
// Whether the queue may hold work, so that a frame with none (nearly every
// one) does not take the lock. Set under the lock after a push; a post that
// races with a drain is seen by this drain or the next frame's.
std::atomic<bool> g_posted{false};
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(QueueMutex());
  Queue().push_back(std::move(fn));
  g_posted.store(true, std::memory_order_release);
}

int MainThread::Drain() {
  if (!g_posted.load(std::memory_order_acquire)) return 0;
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(QueueMutex());
    g_posted.store(false, std::memory_order_relaxed);
    if (Queue().empty()) return 0;
    work.swap(Queue());
  }
  for (auto& fn : work) {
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
