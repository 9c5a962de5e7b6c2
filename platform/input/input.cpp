/*
 * Turns device events queued at any moment into key and pointer state that holds still for one
 * frame. The Queue functions only append to a shared list; BeginFrame replays it in order through
 * ApplyKey and ApplyPointer, which drop events that don't fit the current state, and the getters
 * read the result. EndFrame must run before the next BeginFrame, or old presses, releases and
 * pointer events would show up again. The state is shared without a lock.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>

#include "platform/core/world.h"

namespace engine {
namespace {

struct Queued {
  enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };
  Kind kind;
  Key key;
  int id;
  Vector2 position;
};

struct State {
  std::array<bool, kKeyCount> held{};
  std::array<bool, kKeyCount> down{};
  std::array<bool, kKeyCount> up{};
  bool anyDown = false;
  bool anyUp = false;
  std::vector<Queued> queue;
  std::vector<Queued> taking;  // kept between frames so its capacity is reused
  std::vector<Pointer> pointers;
  std::vector<PointerEvent> events;
};

State& S() {
  static State s;
  return s;
}

// Keys come from backends as casts of their own tables; anything outside the
// enum must not index the arrays.
bool Valid(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyCount;
}

Pointer* FindPointer(int id) {
  for (auto& p : S().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

// A release leaves the down flag alone, so down and up queued in one batch end with held false but
// down and up both true, and a short tap is still seen.
void ApplyKey(Key key, bool pressed) {
  State& s = S();
  const auto i = static_cast<std::size_t>(key);
  if (pressed) {
    // Returning before down is set keeps keyboard repeat from reading as a new press.
    if (s.held[i]) return;
    s.held[i] = true;
    s.down[i] = true;
    s.anyDown = true;
  } else {
    if (!s.held[i]) return;
    s.held[i] = false;
    s.up[i] = true;
    s.anyUp = true;
  }
}

void ApplyPointer(Queued::Kind kind, int id, Vector2 pos) {
  State& s = S();
  Pointer* p = FindPointer(id);
  // A released pointer stays listed until EndFrame but counts as not pressed, so a new down with
  // its id reuses the entry instead of adding a duplicate.
  const bool pressed = p && p->phase != PointerPhase::Ended;
  switch (kind) {
    case Queued::Kind::PointerDown:
      if (pressed) return;
      if (!p) {
        s.pointers.push_back(Pointer{});
        p = &s.pointers.back();
      }
      *p = Pointer{id, pos, pos, PointerPhase::Began, true};
      s.events.push_back({PointerEvent::Type::Down, id, pos});
      return;
    case Queued::Kind::PointerMove:
      if (!pressed) return;
      p->position = pos;
      // Began outlasts moves in its frame: a down at (10, 10) and a move to (14, 10) leave phase
      // Began, position (14, 10) and pressPosition (10, 10).
      if (p->phase != PointerPhase::Began) p->phase = PointerPhase::Moved;
      s.events.push_back({PointerEvent::Type::Move, id, pos});
      return;
    case Queued::Kind::PointerUp:
      if (!pressed) return;
      p->position = pos;
      p->phase = PointerPhase::Ended;
      s.events.push_back({PointerEvent::Type::Up, id, pos});
      return;
    default:
      return;
  }
}

const bool g_resetRegistered = [] {
  detail::RegisterResetHook([] { Input::Reset(); });
  return true;
}();

}  // namespace

bool Input::GetKey(Key key) { return Valid(key) && S().held[static_cast<std::size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return Valid(key) && S().down[static_cast<std::size_t>(key)]; }
bool Input::GetKeyUp(Key key) { return Valid(key) && S().up[static_cast<std::size_t>(key)]; }
bool Input::anyKeyDown() { return S().anyDown; }
bool Input::anyKeyUp() { return S().anyUp; }

void Input::QueueKeyDown(Key key) {
  // ApplyKey indexes the arrays unchecked and relies on this test.
  if (Valid(key)) S().queue.push_back({Queued::Kind::KeyDown, key, 0, {}});
}
void Input::QueueKeyUp(Key key) {
  if (Valid(key)) S().queue.push_back({Queued::Kind::KeyUp, key, 0, {}});
}
void Input::QueuePointerDown(int id, float x, float y) {
  S().queue.push_back({Queued::Kind::PointerDown, Key::Count, id, {x, y}});
}
void Input::QueuePointerMove(int id, float x, float y) {
  S().queue.push_back({Queued::Kind::PointerMove, Key::Count, id, {x, y}});
}
void Input::QueuePointerUp(int id, float x, float y) {
  S().queue.push_back({Queued::Kind::PointerUp, Key::Count, id, {x, y}});
}

const std::vector<Pointer>& Input::pointers() { return S().pointers; }

// The result points into the vector, which BeginFrame may grow and EndFrame shrinks, so it must
// not be kept across frames.
const Pointer* Input::GetPointer(int id) { return FindPointer(id); }

const std::vector<PointerEvent>& Input::pointerEvents() { return S().events; }

void Input::BeginFrame() {
  State& s = S();
  // Swap first: code reacting to this frame may queue for the next one.
  s.taking.clear();
  s.taking.swap(s.queue);
  for (const Queued& q : s.taking) {
    switch (q.kind) {
      case Queued::Kind::KeyDown:
        ApplyKey(q.key, true);
        break;
      case Queued::Kind::KeyUp:
        ApplyKey(q.key, false);
        break;
      default:
        ApplyPointer(q.kind, q.id, q.position);
        break;
    }
  }
  s.taking.clear();
}

void Input::EndFrame() {
  State& s = S();
  s.down.fill(false);
  s.up.fill(false);
  s.anyDown = false;
  s.anyUp = false;
  s.events.clear();
  // Ended pointers must go before the loop, which would turn them Stationary and so leave them
  // pressed.
  std::erase_if(s.pointers, [](const Pointer& p) { return p.phase == PointerPhase::Ended; });
  for (auto& p : s.pointers) {
    p.phase = PointerPhase::Stationary;
    p.pressedThisFrame = false;
  }
}

void Input::Reset() {
  State& s = S();
  s.held.fill(false);
  s.down.fill(false);
  s.up.fill(false);
  s.anyDown = false;
  s.anyUp = false;
  s.queue.clear();
  s.taking.clear();
  s.pointers.clear();
  s.events.clear();
}

}  // namespace engine
