#pragma once
// Shows the one object of a list that a stored selection points at. Lists are
// indexed by vehicle or stage number directly (entry 0 is never shown).
#include <string_view>
#include <vector>

#include "platform/core/all.h"

// Deactivates every entry, then activates entry `stored` (or `fallback` when the
// stored number names no entry, with a warning). Returns the entry shown.
int ShowSelected(const std::vector<engine::Ref<engine::GameObject>>& list, int stored, int fallback,
                 std::string_view what);
