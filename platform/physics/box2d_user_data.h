#pragma once
// Internal, for sources that include Box2D: Box2D keeps our objects in its user
// data as integers (the `pointer` member is a uintptr_t unless Box2D itself is
// rebuilt with other settings, which the distribution's library is not). This
// is the one place that turns such an integer back into the object it was made
// from, so the cast is written once.
#include <cstdint>

namespace engine::detail {

template <class T, class BoxThing>
T* UserObject(BoxThing& thing) {
  // The integer was made from a T* by the code that created `thing`.
  return reinterpret_cast<T*>(thing.GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace engine::detail
