/*
 * Keeps the sorted list of enabled canvases and answers which canvas a scene or widget belongs to.
 * Enabling inserts a canvas at its place, disabling or destroying removes it, and a new sorting
 * order sorts the list again. Drawing and hit tests rely on that order.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/input/screen.h"

namespace engine {
namespace {

// Never freed: canvases still alive when the process exits unregister from
// their destructors after ordinary statics are gone.
std::vector<Canvas*>& Registry() {
  static auto* canvases = new std::vector<Canvas*>;
  return *canvases;
}

bool DrawnBefore(const Canvas* a, const Canvas* b) {
  if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
  // Equal sorting orders fall back to the instance id, so the order doesn't depend on which canvas
  // was enabled first.
  return a->gameObject().instanceId() < b->gameObject().instanceId();
}

void Unregister(Canvas* c) { std::erase(Registry(), c); }

}  // namespace

Canvas::~Canvas() {
  ++changes_;
  Unregister(this);
}

void Canvas::OnEnable() {
  auto& r = Registry();
  // Keeps a canvas from being listed twice; the binary search below needs the list already sorted.
  if (std::find(r.begin(), r.end(), this) != r.end()) return;
  r.insert(std::upper_bound(r.begin(), r.end(), this, DrawnBefore), this);
}

void Canvas::OnDisable() { Unregister(this); }

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  auto& r = Registry();
  std::stable_sort(r.begin(), r.end(), DrawnBefore);
}

CanvasMapping Canvas::mapping() const {
  return CanvasMapping::For(referenceResolution, Screen::width(), Screen::height());
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

const std::vector<Canvas*>& Canvas::all() { return Registry(); }

Canvas* Canvas::ForScene(const Scene* scene) {
  // The list runs back to front, so with several root canvases the backmost one wins.
  for (Canvas* c : Registry())
    if (c->gameObject().scene() == scene && c->isRootCanvas()) return c;
  return nullptr;
}

Canvas* Canvas::ForActiveScene() { return ForScene(detail::World::Get().activeScene()); }

Canvas* Canvas::Of(const Transform& t) {
  Canvas* found = nullptr;
  // Goes on to the top after a hit, so the last canvas found, the outermost, is returned.
  for (const Transform* p = &t; p; p = p->parent())
    if (auto* c = p->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

}  // namespace engine
