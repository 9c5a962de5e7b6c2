#include "platform/core/component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }
void Component::SetEnabled(bool enabled) { detail::World::Get().SetEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return enabledSelf_ && activeObject() && !destroyed_; }

int detail::ComponentTypeIndex(const std::type_info& type) {
  // By the type_info's address first: a type almost always has one in the
  // program, and the lookup by type then never hashes or compares its name
  // (a level build asks this for every component it makes). The shared,
  // name-keyed table stays the answer for a type seen under another address.
  thread_local std::unordered_map<const std::type_info*, int> byAddress;
  if (auto it = byAddress.find(&type); it != byAddress.end()) return it->second;
  static std::mutex guard;
  static auto* indices = new std::unordered_map<std::type_index, int>;  // never freed: used until exit
  int index = 0;
  {
    const std::lock_guard<std::mutex> lock(guard);
    index = indices->try_emplace(std::type_index(type), static_cast<int>(indices->size())).first->second;
  }
  byAddress.emplace(&type, index);
  return index;
}

void Component::Update() { noUpdate_ = true; }
void Component::FixedUpdate() { noFixedUpdate_ = true; }

}  // namespace engine
