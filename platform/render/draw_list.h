#pragma once
// The world drawables of a frame in drawing order, gathered for the backend
// into a list that is reused frame after frame (no allocation once its
// capacity has grown to the scene).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/drawable.h"

namespace engine {

struct DrawItem {
  const Drawable* drawable = nullptr;  // valid until the end of this frame's render
  DrawKind kind = DrawKind::Sprite;
  int sortingOrder = 0;
  uint64_t sequence = 0;
};

class DrawList;
// Replaces the content of `out` with the drawables of the loaded scenes that
// are awake, enabled and on an active object, have something to draw and,
// when `view` is given, overlap its box; sorted by (sortingOrder, creation).
void GatherDrawList(DrawList& out, const DrawView* view = nullptr);

class DrawList {
 public:
  std::span<const DrawItem> items() const { return items_; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const DrawItem& operator[](size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  void Clear() { items_.clear(); }

 private:
  friend void GatherDrawList(DrawList& out, const DrawView* view);
  std::vector<DrawItem> items_;
};

}  // namespace engine
