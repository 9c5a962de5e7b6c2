/*
 * Numbers objects from 1 with an atomic counter, so objects made on different threads never share
 * an id.
 */
#include "platform/core/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextId{0};
}

Object::Object() : id_(++g_nextId) {}
Object::~Object() = default;

}  // namespace engine
