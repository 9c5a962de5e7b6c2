#pragma once
// The networks call back on their own threads; the callback record may only
// be raised on the main thread. PostTo carries a callback over, and drops it
// when its adapter is gone by the time the main thread gets to it.
#include <utility>

#include "platform/core/main_thread.h"
#include "platform/core/object.h"

namespace CorvaneGames::AdsManager {

template <class T, class F>
void PostTo(const engine::Ref<T>& target, F&& fn) {
  engine::MainThread::Post([target, fn = std::forward<F>(fn)]() mutable {
    if (T* t = target.get()) fn(*t);
  });
}

}  // namespace CorvaneGames::AdsManager
