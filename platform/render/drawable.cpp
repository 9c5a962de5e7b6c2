#include "platform/render/drawable.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace engine {
namespace {
std::vector<Drawable*>& Registry() {
  static std::vector<Drawable*> all;
  return all;
}
uint64_t g_nextSequence = 0;
}  // namespace

Drawable::Drawable(DrawKind kind) : kind_(kind), sequence_(++g_nextSequence) { Registry().push_back(this); }

Drawable::~Drawable() {
  auto& all = Registry();
  // Scenes free their objects roughly in creation order, so look from the front.
  if (auto it = std::find(all.begin(), all.end(), this); it != all.end()) all.erase(it);
}

namespace detail {
const std::vector<Drawable*>& AllDrawables() { return Registry(); }

bool IsShown(const Component& c) {
  if (!Dispatch::Live(c)) return false;
  const Scene* scene = c.gameObject().scene();
  if (!scene || !scene->loaded) return false;  // a scene still loading in the background
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (t->gameObject().destroyed()) return false;
  return true;
}
}  // namespace detail

}  // namespace engine
