#pragma once
// What the three sandbox network kits share: a worker thread per network and
// the full-screen show that reports its outcome on that thread.
#include <functional>

#include "platform/adkits/kit_worker.h"
#include "platform/adkits/sandbox_policy.h"

namespace engine::adkits {

// The network's kit thread (made at first use, kept for the process).
KitWorker& WorkerFor(KitNetwork network);

// Puts a test ad of `format` on the screen. `shown` and `closed` run on the
// network's thread. False, with nothing shown, when the policy fails the show
// or another full-screen view is up; the caller reports that its own way.
bool PresentFullScreen(KitNetwork network, KitFormat format, std::function<void()> shown,
                       std::function<void(bool completed)> closed);

// Kits register what a fresh run must forget (pending work, loaded ads,
// listeners); the sandbox runs these after dropping every kit thread's tasks.
void RegisterKitReset(std::function<void()> reset);

}  // namespace engine::adkits
