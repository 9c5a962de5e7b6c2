// Drawing a frame in steady state must not allocate: the draw list, meshes,
// vertex buffers and caches are all reused. The global allocator of this test
// program counts while a flag is up.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/render/shape_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture2d.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/platform/render/backend_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

// GCC cannot see that this new and delete are a pair over malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Every plain form goes through malloc and free, so that the sanitizers see
// matching pairs whichever form the library picks (stable_sort uses nothrow).
namespace {
void* Counted(std::size_t size) noexcept {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace
void* operator new(std::size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace backendtest {
namespace {

using namespace engine;

class FrameAllocation : public HostFixture {};

TEST_F(FrameAllocation, SteadyStateFrameDrawsWithoutAllocating) {
  OpenHost(320, 180);
  StartCanvasScene([&] {
    auto* ground = GameObject::Create("Ground")->AddComponent<ShapeRenderer>();
    std::vector<Vector2> hill{{-8, -5}};
    for (int i = 0; i <= 100; ++i) {
      const float x = static_cast<float>(i);
      hill.push_back({-8 + 0.16f * x, -2 + std::sin(0.3f * x)});
    }
    hill.push_back({8, -5});
    ground->SetPoints(hill);
    auto sprite = Sprite::Create(Texture2D::Create(8, 8, {200, 100, 50, 255}));
    for (int i = 0; i < 5; ++i) {
      auto* crate = GameObject::Create("Crate")->AddComponent<SpriteRenderer>();
      crate->SetSprite(sprite);
      crate->transform().SetPosition({static_cast<float>(i) - 2, 0, 0});
    }
    ColouredImage("Pedal", {100, 100}, {120, 120}, Color::White())->gameObject().AddComponent<Button>();
    auto* label = Widget("Score", {640, 650}, {400, 60})->gameObject().AddComponent<Text>();
    label->SetText("Coins 120");
    label->SetFontSize(40);
  });
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(host.RunFrame(test::kFrame));

  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 30; ++i) {
    host.PumpEvents();
    host.RenderFrame();
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GE(host.renderStats().geometryCalls, 8);
}

}  // namespace
}  // namespace backendtest
