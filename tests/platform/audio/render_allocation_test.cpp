// Render runs on the device's real-time thread: it must never allocate. The
// global allocator of this test program counts while a flag is up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/audio/audio_source.h"
#include "tests/platform/audio/audio_test_util.h"
#include "tests/support/headless.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

// GCC cannot see that this new and delete are a pair over malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

class RenderAllocation : public test::Headless {};

TEST_F(RenderAllocation, SteadyStateRenderDoesNotAllocate) {
  StartScene([] {});
  auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  s->SetClip(audiotest::Tone("music", 0.3f, 22050));
  s->SetLoop(true);
  s->Play();
  for (int i = 0; i < 15; ++i) s->PlayOneShot(audiotest::Tone("shot", 2.0f, 44100));
  std::vector<float> buffer(2 * 480);
  Mixer::Get().Render(buffer.data(), 480);

  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 100; ++i) Mixer::Get().Render(buffer.data(), 480);
  s->SetVolume(0.3f);  // a parameter change on the way is no excuse either
  Mixer::Get().Render(buffer.data(), 480);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
