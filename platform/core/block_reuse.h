#pragma once
// Whether freed blocks may be kept and handed out again by the engine's own
// pools (scene objects, a scene's physics world). Not in an address-checked
// build, where a block handed out again would hide a use after its free.
namespace engine::detail {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kReuseFreedBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kReuseFreedBlocks = false;
#else
inline constexpr bool kReuseFreedBlocks = true;
#endif
#else
inline constexpr bool kReuseFreedBlocks = true;
#endif

}  // namespace engine::detail
