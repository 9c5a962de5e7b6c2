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
bool Component::activeObject() const { return gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) { detail::World::Get().SetEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return enabledSelf_ && activeObject() && !destroyed_; }

int detail::ComponentTypeIndex(const std::type_info& type) {
  static std::mutex guard;
  static auto* indices = new std::unordered_map<std::type_index, int>;  // never freed: used until exit
  const std::lock_guard<std::mutex> lock(guard);
  return indices->try_emplace(std::type_index(type), static_cast<int>(indices->size())).first->second;
}

void Component::Update() { noUpdate_ = true; }
void Component::FixedUpdate() { noFixedUpdate_ = true; }

}  // namespace engine
