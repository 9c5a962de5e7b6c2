#include "platform/core/object.h"

#include <atomic>

#include "platform/core/block_reuse.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextId{0};

// Freed objects' blocks, by size in steps of 16 bytes up to 1 KiB, kept for
// the next object of that size: a scene's objects and components are made
// and freed by the hundred at every level build, and the general allocator's
// work for each cost more than making it. Each thread keeps its own lists (a
// block freed on another thread simply joins that thread's). Larger objects
// go to the general allocator, and so does everything in an address-checked
// build (block_reuse.h).

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::uint32_t kKeptPerSize = 2048;  // beyond that a freed block goes back

struct FreeBlock {
  FreeBlock* next;
};
struct FreeLists {
  FreeBlock* head[kClasses];
  std::uint32_t count[kClasses];
};
thread_local FreeLists t_free{};

std::size_t SizeClass(std::size_t size) { return (size + kStep - 1) / kStep - 1; }
bool Poolable(std::size_t size) { return detail::kReuseFreedBlocks && size > 0 && size <= kLargest; }

}  // namespace

Object::Object() : id_(++g_nextId) {}
Object::~Object() = default;

void* Object::operator new(std::size_t size) {
  if (!Poolable(size)) return ::operator new(size);
  const std::size_t c = SizeClass(size);
  if (FreeBlock* b = t_free.head[c]) {
    t_free.head[c] = b->next;
    --t_free.count[c];
    return b;
  }
  return ::operator new((c + 1) * kStep);
}

void Object::operator delete(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!Poolable(size)) return ::operator delete(block);
  const std::size_t c = SizeClass(size);
  if (t_free.count[c] >= kKeptPerSize) return ::operator delete(block);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = t_free.head[c];
  t_free.head[c] = b;
  ++t_free.count[c];
}

}  // namespace engine
