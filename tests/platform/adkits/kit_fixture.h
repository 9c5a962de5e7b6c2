#pragma once
// A fresh run with the sandbox kits wired into the frame, headless unless a
// test says otherwise, and a thread-safe record of what the kits called back.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/adkits/presenter.h"
#include "platform/adkits/sandbox.h"
#include "platform/adkits/kit_worker.h"
#include "platform/ui/standard_hooks.h"
#include "tests/support/headless.h"

namespace test {

// What the kits called, in order, and on which thread.
struct KitCalls {
  mutable std::mutex m;
  std::vector<std::string> names;
  std::vector<std::thread::id> threads;
  void Add(std::string name) {
    std::lock_guard lock(m);
    names.push_back(std::move(name));
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Names() const {
    std::lock_guard lock(m);
    return names;
  }
  void Clear() {
    std::lock_guard lock(m);
    names.clear();
    threads.clear();
  }
  bool NoneOn(std::thread::id id) const {
    std::lock_guard lock(m);
    for (auto t : threads)
      if (t == id) return false;
    return true;
  }
};

class KitRun : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    mainThread = std::this_thread::get_id();
    Use("{}");
    engine::InstallStandardHooks();
    engine::adkits::Sandbox::Install();
  }
  void TearDown() override {
    Headless::TearDown();
    engine::adkits::Sandbox::Configure({}, false);
  }
  static void Use(const std::string& policyJson, bool headless = true) {
    auto parsed = engine::adkits::SandboxPolicy::Parse(policyJson, "test policy");
    ASSERT_TRUE(parsed.policy) << parsed.error;
    engine::adkits::Sandbox::Configure(*parsed.policy, headless);
  }

  // In a window the kits answer in real time: let them, then take it in.
  static void Settle() {
    Frames(1);
    engine::adkits::KitWorker::WaitAllIdle();
    Frames(1);
  }

  KitCalls calls;
  std::thread::id mainThread;
};

}  // namespace test
