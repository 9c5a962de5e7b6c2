#pragma once
// A tagged object a component follows every frame (the vehicle, the finish
// line), found once and remembered; looked up again only when the remembered
// one is gone, switched off or tagged otherwise.
#include <string_view>

#include "platform/core/all.h"

inline engine::GameObject* TaggedObject(engine::Ref<engine::GameObject>& remembered, std::string_view tag) {
  engine::GameObject* go = remembered.get();
  if (go && go->activeInHierarchy() && !go->destroyed() && go->CompareTag(tag)) return go;
  go = engine::GameObject::FindWithTag(tag);
  remembered = go;
  return go;
}
