#pragma once
// The sandbox networks' own threads and clock.
//
// Each sandbox kit runs its work (initialising, loading, answering a show) on
// a thread of its own and calls its listeners from there, as the real kits do;
// nothing a kit calls back runs on the main thread. Delays count on the
// sandbox clock, which the main loop moves forward with the run's unscaled
// time (Sandbox::Tick): a headless run of 1/60 s frames then sees the same
// latencies as a window, and a test moves the clock by hand.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::adkits {

class SandboxClock {
 public:
  static double Now();
  // Moves the clock to `seconds` (never backwards) and wakes the kits.
  static void Set(double seconds);
  static void Advance(double seconds) { Set(Now() + seconds); }
  // Back to 0 (a fresh run).
  static void Reset();
};

class KitWorker {
 public:
  explicit KitWorker(std::string name);
  ~KitWorker();
  KitWorker(const KitWorker&) = delete;
  KitWorker& operator=(const KitWorker&) = delete;

  // Runs `fn` on this kit's thread once the sandbox clock has passed now +
  // `delaySeconds`; tasks due at the same time run in the order given.
  void After(double delaySeconds, std::function<void()> fn);
  // Forgets every pending task and waits for a running one to finish.
  void Drop();
  // No task is due or running (tasks waiting for a later time do not count).
  bool Idle() const;
  bool OnWorkerThread() const;
  const std::string& name() const { return name_; }

  // Waits (at most `timeoutSeconds` of real time) until every kit is idle;
  // false on timeout. Tests call it before draining the main-thread queue.
  static bool WaitAllIdle(double timeoutSeconds = 5.0);

 private:
  friend class SandboxClock;
  void Run();
  void Wake();
  bool DueLocked() const;

  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::condition_variable idleCv_;
  std::multimap<std::pair<double, uint64_t>, std::function<void()>> tasks_;
  uint64_t serial_ = 0;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};

// A listener list that one thread adds to while another raises it: the kits'
// events, raised on their own threads. Raise calls a copy of the list.
template <class... Args>
class KitEvent {
 public:
  using Fn = std::function<void(Args...)>;
  uint64_t Add(Fn fn) {
    std::lock_guard lock(mutex_);
    listeners_.emplace_back(++next_, std::move(fn));
    return next_;
  }
  void Remove(uint64_t token) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    listeners_.clear();
  }
  size_t size() const {
    std::lock_guard lock(mutex_);
    return listeners_.size();
  }
  void Raise(Args... args) const {
    std::vector<std::pair<uint64_t, Fn>> copy;
    {
      std::lock_guard lock(mutex_);
      copy = listeners_;
    }
    for (const auto& l : copy) l.second(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<uint64_t, Fn>> listeners_;
  uint64_t next_ = 0;
};

}  // namespace engine::adkits
