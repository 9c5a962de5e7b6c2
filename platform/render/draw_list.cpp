#include "platform/render/draw_list.h"

#include <algorithm>

namespace engine {

void GatherDrawList(DrawList& out, const DrawView* view) {
  out.items_.clear();
  const DrawView none{};
  const DrawView& v = view ? *view : none;
  for (const Drawable* d : detail::AllDrawables()) {
    if (!detail::IsShown(*d)) continue;
    WorldRect bounds;
    if (!d->Bounds(bounds, v)) continue;
    if (view && !bounds.Overlaps(view->rect)) continue;
    out.items_.push_back({d, d->kind(), d->sortingOrder(), d->drawSequence()});
  }
  // Sequences are unique, so the order is total and an unstable sort (which
  // needs no buffer) gives the same list every time.
  std::sort(out.items_.begin(), out.items_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
  });
}

}  // namespace engine
