/*
 * Hides the whole list before showing one entry, so no earlier choice stays visible. With 4 filled
 * entries, a stored 7 warns and shows fallback 1; if the fallback is not valid either, nothing is
 * shown but its number is still returned.
 */
#include "game/menu/indexed_selection.h"

#include <string>

int ShowSelected(const std::vector<engine::Ref<engine::GameObject>>& list, int stored, int fallback,
                 std::string_view what) {
  for (const auto& entry : list)
    if (auto* go = entry.get()) go->SetActive(false);
  auto valid = [&](int i) { return i >= 0 && static_cast<size_t>(i) < list.size() && list[static_cast<size_t>(i)]; };
  int shown = stored;
  if (!valid(shown)) {
    engine::Debug::LogWarning(std::string(what) + " " + std::to_string(stored) + " names nothing to show; using " +
                              std::to_string(fallback));
    shown = fallback;
  }
  if (valid(shown)) list[static_cast<size_t>(shown)]->SetActive(true);
  return shown;
}
