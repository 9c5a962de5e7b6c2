/*
 * Routes each pointer event through one shared list of presses, at most one per pointer id. A down
 * hit-tests the canvases, climbs from the graphic hit to an object with an enabled handler, and
 * records that object with its handlers. Moves and the up then go to the recorded handlers,
 * wherever the pointer is by then. The up drops its record before any handler runs and hit-tests
 * again to decide on a click.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/selectable.h"

namespace engine {
namespace {

struct Press {
  int pointerId = 0;
  Vector2 pressPosition;
  Ref<GameObject> target;
  Ref<Selectable> selectable;
  std::vector<Ref<Component>> handlers;  // those that got the down, in component order
};

std::vector<Press>& Presses() {
  static std::vector<Press> presses;
  return presses;
}

// Initialised for its side effect: the reset hook is registered during static initialisation.
const bool g_resetRegistered = [] {
  detail::RegisterResetHook([] { EventSystem::Reset(); });
  return true;
}();

PointerHandler* AsHandler(Component* c) { return detail::ComponentCast<PointerHandler>(c); }

bool HasEnabledHandler(const GameObject& go) {
  for (const auto& c : go.components())
    if (!c->destroyed() && c->enabled() && AsHandler(c.get())) return true;
  return false;
}

Selectable* SelectableOf(const GameObject& go) {
  for (const auto& c : go.components())
    if (!c->destroyed() && c->enabled())
      if (auto* s = detail::ComponentCast<Selectable>(c.get())) return s;
  return nullptr;
}

// Whether a press or a click may reach the object now.
bool Accepts(const GameObject& go) {
  if (go.destroyed() || !go.activeInHierarchy()) return false;
  const Selectable* s = SelectableOf(go);
  return !s || s->IsInteractable();
}

Graphic* TopmostIn(const Canvas& canvas, Vector2 screenPoint) {
  const CanvasMapping m = canvas.mapping();
  if (!m.OnCanvas(screenPoint)) return nullptr;
  const Vector2 p = m.ScreenToCanvas(screenPoint);
  Graphic* top = nullptr;
  // From the top down: the first graphic found under the point is the one
  // drawn over every other there (on one object, its last such component).
  canvas.ForEachFromTop([&](GameObject& go, const RectFrame& frame) {
    // Most of the interface is elsewhere on the screen: the point is tested
    // first, the components only of what lies under it.
    if (!frame.Contains(p)) return false;
    // An object without a RectTransform is given the whole canvas as its frame, so it would seem
    // to lie under every point. Only the canvas object itself may be hit that way.
    if (!go.GetComponent<RectTransform>() && &go != &canvas.gameObject()) return false;
    const auto& components = go.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
      auto* g = detail::ComponentCast<Graphic>(it->get());
      if (g && g->raycastTarget() && g->isActiveAndEnabled()) {
        top = g;
        return true;
      }
    }
    return false;
  });
  return top;
}

// The result points into the vector, so adding or removing a press can leave it dangling; don't
// hold it across handler calls.
Press* FindPress(int pointerId) {
  for (auto& p : Presses())
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

template <class F>
void Notify(const std::vector<Ref<Component>>& handlers, const char* what, bool liveOnly, F&& call) {
  for (const auto& ref : handlers) {
    // Checked just before each call, because an earlier handler in the list may have destroyed or
    // disabled this one. Without liveOnly a disabled handler is still called, a destroyed one
    // never.
    Component* c = ref.get();
    if (!c || c->destroyed() || (liveOnly && !c->isActiveAndEnabled())) continue;
    if (PointerHandler* h = AsHandler(c)) detail::SafeCall(*c, what, [&] { call(*h); });
  }
}

}  // namespace

void EventSystem::OnDown(const PointerEvent& ev) {
  // A second down from a pointer already holding something is ignored, which keeps one count in
  // pressCount_ per recorded press.
  if (FindPress(ev.id)) return;
  GameObject* target = PressTargetAt(ev.position);
  if (!target || !Accepts(*target)) return;
  Press press;
  press.pointerId = ev.id;
  press.pressPosition = ev.position;
  press.target = target;
  press.selectable = SelectableOf(*target);
  for (const auto& c : target->components())
    if (!c->destroyed() && c->enabled() && AsHandler(c.get())) press.handlers.emplace_back(c.get());
  // Counted rather than flagged: with two fingers on one widget the count is 2, and lifting one
  // leaves 1, still pressed.
  if (Selectable* s = press.selectable.get()) ++s->pressCount_;
  const PointerEventData data{ev.id, ev.position, ev.position};
  // Copied: a handler may press or release other pointers' widgets.
  const std::vector<Ref<Component>> handlers = press.handlers;
  Presses().push_back(std::move(press));
  Notify(handlers, "OnPointerDown", true, [&](PointerHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::OnMove(const PointerEvent& ev) {
  const Press* press = FindPress(ev.id);
  if (!press) return;
  const PointerEventData data{ev.id, ev.position, press->pressPosition};
  // Copied because a handler that changes the list of presses could invalidate `press`.
  const std::vector<Ref<Component>> handlers = press->handlers;
  Notify(handlers, "OnDrag", true, [&](PointerHandler& h) { h.OnDrag(data); });
}

void EventSystem::OnUp(const PointerEvent& ev) {
  auto& presses = Presses();
  auto it = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.pointerId == ev.id; });
  if (it == presses.end()) return;
  // Taken out of the list first, so handlers see this pointer as holding nothing and may change
  // the list freely.
  Press press = std::move(*it);
  presses.erase(it);
  if (Selectable* s = press.selectable.get()) s->pressCount_ = std::max(0, s->pressCount_ - 1);
  const PointerEventData data{ev.id, ev.position, press.pressPosition};
  Notify(press.handlers, "OnPointerUp", false, [&](PointerHandler& h) { h.OnPointerUp(data); });
  GameObject* target = press.target.get();
  // Tested after the up handlers, which may have switched the target off: a button made
  // non-interactable in its own OnPointerUp gets no click.
  if (!target || !Accepts(*target) || PressTargetAt(ev.position) != target) return;
  Notify(press.handlers, "OnPointerClick", true, [&](PointerHandler& h) { h.OnPointerClick(data); });
}

void EventSystem::Process() {
  // Handlers never queue into this frame's list (Input swaps its queue at
  // BeginFrame), so iterating by index over a stable vector is safe.
  const auto& events = Input::pointerEvents();
  for (size_t i = 0; i < events.size(); ++i) {
    const PointerEvent ev = events[i];
    switch (ev.type) {
      case PointerEvent::Type::Down:
        OnDown(ev);
        break;
      case PointerEvent::Type::Move:
        OnMove(ev);
        break;
      case PointerEvent::Type::Up:
        OnUp(ev);
        break;
    }
  }
}

Graphic* EventSystem::RaycastGraphic(Vector2 screenPoint) {
  const auto& canvases = Canvas::all();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas* c = *it;
    // Nested canvases are skipped here because the walk of their root canvas already covers them.
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    if (Graphic* g = TopmostIn(*c, screenPoint)) return g;
  }
  return nullptr;
}

GameObject* EventSystem::PressTargetAt(Vector2 screenPoint) {
  Graphic* hit = RaycastGraphic(screenPoint);
  if (!hit) return nullptr;
  const Canvas* canvas = Canvas::Of(*hit);
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    // Interactability is not asked here, so a disabled button still takes the hit and OnDown then
    // drops the press, rather than a parent receiving it. The test comes before the canvas check,
    // so a handler on the root canvas object can be found too.
    if (HasEnabledHandler(t->gameObject())) return &t->gameObject();
    if (canvas && &t->gameObject() == &canvas->gameObject()) break;
  }
  return nullptr;
}

GameObject* EventSystem::pressedObject(int pointerId) {
  const Press* p = FindPress(pointerId);
  return p ? p->target.get() : nullptr;
}

void EventSystem::Reset() { Presses().clear(); }

}  // namespace engine
