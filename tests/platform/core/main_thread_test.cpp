// Work posted to the main thread: everything posted runs once, on the thread
// that drains, also while other threads keep posting; a frame with nothing
// posted finds nothing.
#include "platform/core/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using engine::MainThread;

namespace {

class MainThreadQueue : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }
};

TEST_F(MainThreadQueue, WorkPostedFromOtherThreadsRunsOnceEachOnTheDrainingThread) {
  constexpr int kThreads = 4, kEach = 500;
  std::vector<int> runs(kThreads * kEach, 0);  // touched only by the draining thread
  const std::thread::id main = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        MainThread::Post([&, n = t * kEach + i] {
          ++runs[static_cast<size_t>(n)];
          if (std::this_thread::get_id() != main) ++offMain;
        });
    });
  int ran = 0;
  // Drained while they post, as frames would, then once more after they are done.
  for (int frame = 0; frame < 100000 && ran < kThreads * kEach; ++frame) ran += MainThread::Drain();
  for (auto& p : posters) p.join();
  ran += MainThread::Drain();
  EXPECT_EQ(ran, kThreads * kEach);
  for (size_t n = 0; n < runs.size(); ++n) ASSERT_EQ(runs[n], 1) << "task " << n;
  EXPECT_EQ(offMain.load(), 0);
  EXPECT_EQ(MainThread::Drain(), 0) << "nothing left";
}

TEST_F(MainThreadQueue, WorkPostedByATaskRunsAtTheNextDrainAndClearDropsWhatWaits) {
  std::vector<int> order;
  MainThread::Post([&] {
    order.push_back(1);
    MainThread::Post([&] { order.push_back(2); });
  });
  EXPECT_EQ(MainThread::Drain(), 1);
  EXPECT_EQ(order, std::vector<int>{1});
  EXPECT_EQ(MainThread::Drain(), 1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(MainThread::Drain(), 0);

  MainThread::Post([&] { order.push_back(3); });
  MainThread::Clear();
  EXPECT_EQ(MainThread::Drain(), 0);
  MainThread::Post([&] { order.push_back(4); });
  EXPECT_EQ(MainThread::Drain(), 1) << "a post after a clear still runs";
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
}

}  // namespace
