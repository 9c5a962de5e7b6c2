/*
 * Starts a pthread whose affinity mask leaves out the core the caller is on, and runs the work
 * inline when creation fails.
 */
#include "platform/system/side_thread.h"

#include <sched.h>

#include <utility>

namespace engine {

SideThread::SideThread(std::function<void()> work) : work_(std::move(work)) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int here = sched_getcpu();
  // With a single allowed core, removing it would leave an empty mask, so the default affinity
  // stays.
  if (here >= 0 && here < CPU_SETSIZE && sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 1) {
    CPU_CLR(here, &cpus);
    pthread_attr_setaffinity_np(&attr, sizeof cpus, &cpus);
  }
  auto run = [](void* self) -> void* {
    static_cast<SideThread*>(self)->work_();
    return nullptr;
  };
  running_ = pthread_create(&thread_, &attr, run, this) == 0;
  pthread_attr_destroy(&attr);
  if (!running_) work_();
}

SideThread::~SideThread() { Join(); }

void SideThread::Join() {
  // False after an inline run or an earlier join, so no thread is joined twice.
  if (!running_) return;
  pthread_join(thread_, nullptr);
  running_ = false;
}

}  // namespace engine
