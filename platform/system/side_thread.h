#pragma once
// A thread for work done beside the caller's, such as what a start can do
// while its main thread opens the window. It is kept off the core the caller
// is running on: on a busy machine a new thread is often put beside its maker
// and runs first, and the caller would sit out the whole of the work it meant
// to hand off.
#include <pthread.h>

#include <functional>

namespace engine {

class SideThread {
 public:
  // Starts `work` at once; when no thread can be made it runs here instead,
  // before the constructor returns.
  explicit SideThread(std::function<void()> work);
  ~SideThread();  // joins
  SideThread(const SideThread&) = delete;
  SideThread& operator=(const SideThread&) = delete;

  // Waits for the work to end; later calls return at once.
  void Join();

 private:
  std::function<void()> work_;
  pthread_t thread_{};
  bool running_ = false;
};

}  // namespace engine
