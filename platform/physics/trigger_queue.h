#pragma once
// Internal: trigger contacts recorded during a Box2D step and delivered after it.
#include <cstdint>
#include <vector>

#include "platform/core/object.h"

namespace engine {
class Collider2D;
class GameObject;

namespace detail {

class TriggerQueue {
 public:
  enum class Kind : uint8_t { Enter, Exit };

  TriggerQueue();

  void Record(Kind kind, Collider2D& a, Collider2D& b);
  // Sends every recorded event and empties the queue. An event reaches the
  // components of each collider's object and of its rigidbody's object (each
  // object once, `other` being the collider of the far side), and only while
  // both colliders are enabled, on active objects and not being destroyed.
  void Deliver();
  void Clear();
  bool empty() const { return events_.empty(); }

  static bool Usable(const Collider2D& c);

 private:
  struct Event {
    Kind kind;
    Ref<Collider2D> a;
    Ref<Collider2D> b;
  };
  static void DeliverSide(Kind kind, Collider2D& self, Collider2D& other, const Event& ev);
  static bool SendTo(GameObject& target, Kind kind, Collider2D& other, const Event& ev);

  std::vector<Event> events_;
  std::vector<Event> delivering_;  // swapped in, so both keep their capacity
};

}  // namespace detail
}  // namespace engine
