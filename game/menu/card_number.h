#pragma once
// Cards and buttons of the menu take their number from their object's name.
#include <string>

#include "platform/core/all.h"
#include "platform/data/number_format.h"

inline int CardNumber(const engine::GameObject& go) {
  int n = 0;
  if (!engine::ParseInt(go.name(), n)) {
    engine::Debug::LogWarning("'" + go.name() + "' is not named by a number");
    return 0;
  }
  return n;
}

inline void SetShown(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (auto* go = ref.get()) go->SetActive(on);
}

inline bool IsShown(const engine::Ref<engine::GameObject>& ref) {
  auto* go = ref.get();
  return go && go->activeSelf();
}
