/*
 * Links the kits to the screen and to their own threads. A full-screen show is checked against the
 * policy, handed to the presenter on the calling thread, and its two callbacks are posted to the
 * network's worker instead of being run in place. The reset hook drops the workers' tasks first
 * and runs the kits' resets after, so no task of the old run can touch state a kit has just
 * cleared.
 */
#include "platform/adkits/kit_common.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/adkits/presenter.h"
#include "platform/adkits/sandbox.h"
#include "platform/core/world.h"

namespace engine::adkits {
namespace {

std::vector<std::function<void()>>& Resets() {
  static auto* r = new std::vector<std::function<void()>>();
  return *r;
}

KitWorker* g_workers[3] = {nullptr, nullptr, nullptr};
std::mutex g_workersMutex;

const bool kResetRegistered = [] {
  detail::RegisterResetHook([] {
    // The pointers are copied because Drop can wait for a running task, and that task may itself
    // call WorkerFor, which needs g_workersMutex.
    KitWorker* workers[3];
    {
      std::lock_guard lock(g_workersMutex);
      std::copy(std::begin(g_workers), std::end(g_workers), workers);
    }
    for (KitWorker* w : workers)
      if (w) w->Drop();
    for (auto& r : Resets()) r();
  });
  return true;
}();

}  // namespace

KitWorker& WorkerFor(KitNetwork network) {
  (void)kResetRegistered;
  std::lock_guard lock(g_workersMutex);
  KitWorker*& w = g_workers[static_cast<int>(network)];
  // Never destroyed: kit threads wait for work until the process ends.
  if (!w) w = new KitWorker(NetworkKey(network));
  return *w;
}

void RegisterKitReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

bool PresentFullScreen(KitNetwork network, KitFormat format, std::function<void()> shown,
                       std::function<void(bool)> closed) {
  const FormatPolicy& policy = Sandbox::policy().of(network).of(format);
  if (policy.show == FormatPolicy::Show::Fail || Presenter::covering()) return false;
  KitWorker& worker = WorkerFor(network);
  FullScreenAd ad;
  ad.network = network;
  ad.format = format;
  ad.outcome = policy.show;
  ad.watchSeconds = policy.watchSeconds;
  // Holding the worker by reference is sound because workers are kept for the whole process.
  ad.onShown = [&worker, shown = std::move(shown)] {
    if (shown) worker.After(0, shown);
  };
  ad.onClosed = [&worker, closed = std::move(closed)](bool completed) {
    if (closed) worker.After(0, [closed, completed] { closed(completed); });
  };
  return Presenter::Show(std::move(ad));
}

}  // namespace engine::adkits
