#include "platform/physics/trigger_queue.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace engine::detail {

// Room for a busy step from the start, so the first crowded one does not allocate mid-level.
TriggerQueue::TriggerQueue() {
  events_.reserve(64);
  delivering_.reserve(64);
}

void TriggerQueue::Record(Kind kind, Collider2D& a, Collider2D& b) {
  events_.push_back(Event{kind, Ref<Collider2D>(&a), Ref<Collider2D>(&b)});
}

void TriggerQueue::Clear() {
  events_.clear();
  delivering_.clear();
}

bool TriggerQueue::Usable(const Collider2D& c) {
  if (!c.enabled() || c.destroyed() || !c.gameObject().activeInHierarchy()) return false;
  // Destroy() marks only the root it was given until the end of the frame.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (t->gameObject().destroyed()) return false;
  return true;
}

void TriggerQueue::Deliver() {
  if (events_.empty()) return;
  delivering_.swap(events_);
  for (const Event& ev : delivering_) {
    Collider2D* a = ev.a.get();
    Collider2D* b = ev.b.get();
    if (!a || !b) continue;
    DeliverSide(ev.kind, *a, *b, ev);
    DeliverSide(ev.kind, *b, *a, ev);
  }
  delivering_.clear();
}

void TriggerQueue::DeliverSide(Kind kind, Collider2D& self, Collider2D& other, const Event& ev) {
  GameObject& own = self.gameObject();
  Rigidbody2D* rb = self.attachedRigidbody();
  GameObject* body = rb ? &rb->gameObject() : nullptr;
  if (!SendTo(own, kind, other, ev)) return;
  if (body && body != &own) SendTo(*body, kind, other, ev);
}

// False once either collider stopped being usable: the rest of the event is dropped.
// Only a handler can make a collider unusable, so the colliders are looked at
// again after each call, not before every component.
bool TriggerQueue::SendTo(GameObject& target, Kind kind, Collider2D& other, const Event& ev) {
  auto usable = [&ev] {
    const Collider2D* a = ev.a.get();
    const Collider2D* b = ev.b.get();
    return a && b && Usable(*a) && Usable(*b);
  };
  const auto& components = target.components();
  if (components.empty()) return true;
  if (!usable()) return false;
  for (size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (!Dispatch::Live(c)) continue;
    if (kind == Kind::Enter) {
      Dispatch::TriggerEnter(c, other);
    } else {
      Dispatch::TriggerExit(c, other);
    }
    if (!usable()) return false;
  }
  return true;
}

}  // namespace engine::detail
