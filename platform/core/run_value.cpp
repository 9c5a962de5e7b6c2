/*
 * Keeps one list of reset callbacks and runs them in registration order.
 */
#include "platform/core/run_value.h"

#include <algorithm>
#include <vector>

namespace engine::detail {
namespace {
struct Entry {
  const void* key;
  void (*reset)(void*);
  void* self;
};
// A function-local static exists from its first use, so static values in other source files can
// register whatever the initialisation order.
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

void RegisterRunValue(const void* key, void (*reset)(void*), void* self) { Registry().push_back({key, reset, self}); }

void UnregisterRunValue(const void* key) {
  std::erase_if(Registry(), [key](const Entry& e) { return e.key == key; });
}

void ResetRunValues() {
  for (const Entry& e : Registry()) e.reset(e.self);
}

}  // namespace engine::detail
