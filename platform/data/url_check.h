#pragma once
// The two address checks the game applies to addresses from outside (the
// downloaded configuration, stored links). Plain functions over text, so that
// the configuration reader can be exercised without the engine around it.
#include <string_view>

namespace engine::url {

// An address the game downloads from: http:// or https:// (any case) with a
// host, and no spaces or control characters.
bool IsFetchable(std::string_view url);

// A link the player may be sent to: http://, https:// or market:// (any case)
// with something after the scheme, and no spaces or control characters.
bool IsOpenable(std::string_view url);

}  // namespace engine::url
