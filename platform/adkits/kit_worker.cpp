/*
 * Runs delayed tasks on one thread per worker, timed by a shared clock that moves only when Set is
 * called. After queues a task under its due time, Set wakes each registered worker, and Run takes
 * due tasks one by one, earliest first. The registry lets the clock and WaitAllIdle reach all
 * workers.
 */
#include "platform/adkits/kit_worker.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace engine::adkits {
namespace {

std::atomic<double> g_now{0.0};

std::mutex& RegistryMutex() {
  static auto* m = new std::mutex();
  return *m;
}
std::vector<KitWorker*>& Registry() {
  static auto* r = new std::vector<KitWorker*>();
  return *r;
}

}  // namespace

double SandboxClock::Now() { return g_now.load(std::memory_order_acquire); }

void SandboxClock::Set(double seconds) {
  double current = g_now.load(std::memory_order_acquire);
  // A failed exchange reloads current, so the loop also ends once another thread has set a later
  // time.
  while (seconds > current && !g_now.compare_exchange_weak(current, seconds, std::memory_order_acq_rel)) {
  }
  std::lock_guard lock(RegistryMutex());
  for (KitWorker* w : Registry()) w->Wake();
}

void SandboxClock::Reset() { g_now.store(0.0, std::memory_order_release); }

KitWorker::KitWorker(std::string name) : name_(std::move(name)) {
  thread_ = std::thread([this] { Run(); });
  std::lock_guard lock(RegistryMutex());
  Registry().push_back(this);
}

KitWorker::~KitWorker() {
  {
    std::lock_guard lock(RegistryMutex());
    std::erase(Registry(), this);
  }
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    tasks_.clear();
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void KitWorker::After(double delaySeconds, std::function<void()> fn) {
  const double due = SandboxClock::Now() + std::max(0.0, delaySeconds);
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    // The serial breaks ties: two tasks due at 1.5 with serials 4 and 5 run in that order.
    tasks_.emplace(std::make_pair(due, ++serial_), std::move(fn));
  }
  cv_.notify_all();
}

void KitWorker::Drop() {
  std::unique_lock lock(mutex_);
  tasks_.clear();
  if (OnWorkerThread()) return;  // the running task is the caller
  // Once this returns, the caller can clear state that the last task was using.
  idleCv_.wait(lock, [this] { return !running_; });
}

bool KitWorker::DueLocked() const { return !tasks_.empty() && tasks_.begin()->first.first <= SandboxClock::Now(); }

bool KitWorker::Idle() const {
  std::lock_guard lock(mutex_);
  return !running_ && !DueLocked();
}

bool KitWorker::OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

// Taking the mutex first means a worker that has just found nothing due is already waiting, so the
// notification cannot slip in between its check and its sleep.
void KitWorker::Wake() {
  { std::lock_guard lock(mutex_); }
  cv_.notify_all();
}

void KitWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    cv_.wait(lock, [this] { return stop_ || DueLocked(); });
    if (stop_) break;
    // The task leaves the map before it runs unlocked, so it may call After or Drop on its own
    // worker.
    auto node = tasks_.extract(tasks_.begin());
    running_ = true;
    lock.unlock();
    node.mapped()();
    node.mapped() = nullptr;  // captured state is released on this thread, outside the lock
    lock.lock();
    running_ = false;
    idleCv_.notify_all();
  }
  running_ = false;
  idleCv_.notify_all();
}

bool KitWorker::WaitAllIdle(double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    bool idle = true;
    {
      std::lock_guard lock(RegistryMutex());
      for (const KitWorker* w : Registry()) idle = idle && w->Idle();
    }
    if (idle) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

}  // namespace engine::adkits
