#pragma once
// Generated pictures and sounds kept on disk between runs, so a start or a
// level build reads them instead of painting them again. Each entry is one
// file named by a hash of its inputs and the generator version, and holds the
// whole key, the version and a checksum: a damaged, truncated, stale or
// colliding file is never trusted, the caller makes the thing afresh and
// stores it over the bad one. Off until the game enables it (tests paint).
// Main thread (the read ahead for a start runs on its own, see ReadAheadForStart).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bump whenever a painter or the synth changes what it makes for the same
// inputs, so that no cache made by an older build is used.
inline constexpr uint32_t kArtGeneratorVersion = 1;

// $XDG_CACHE_HOME/crate-hauler, else ~/.cache/crate-hauler; empty when neither is known.
std::filesystem::path DefaultArtCacheDir();

class ArtDiskCache {
 public:
  static void Enable(const std::filesystem::path& dir);
  static void Disable();
  static bool enabled();

  // The payload stored under (kind, key), or nothing when there is none that
  // can be trusted.
  static std::optional<std::vector<uint8_t>> Load(std::string_view kind, std::string_view key);
  // The same payload in two buffers of its own: its first `head` bytes, and
  // the rest (a picture's pixels, which its texture then keeps as they were
  // read). Nothing when it is shorter than `head`.
  struct Parts {
    std::vector<uint8_t> head, rest;
  };
  static std::optional<Parts> Load(std::string_view kind, std::string_view key, size_t head);
  // The same payload read into the caller's memory: its first head.size()
  // bytes into `head`, the rest into what `rest` hands out when asked with
  // their length (a span of another length refuses the entry). False when no
  // entry can be trusted; the memory may then hold part of one.
  static bool Load(std::string_view kind, std::string_view key, std::span<uint8_t> head,
                   const std::function<std::span<uint8_t>(size_t)>& rest);
  // The same payload as `head` (its size given) and samples: the rest read as
  // 32-bit floats, which must be at least one and whole. False when no entry
  // can be trusted; the two may then hold part of one.
  static bool LoadSamples(std::string_view kind, std::string_view key, std::vector<uint8_t>& head,
                          std::vector<float>& samples);
  // A start reads the same pictures and sounds as the last one did. This
  // reads again, on a thread of its own, the entries the last start read
  // through Load(kind, key, head) and LoadSamples, from the list it left
  // beside them, while this start opens the store, the content and the
  // window; those two then hand over what was read ahead instead of reading
  // it. Each is checked as a read on demand is (a damaged one is refused, and
  // read again, which refuses it too), and one stored anew meanwhile is not
  // handed over. Until EndStart, the entries asked for are noted as the next
  // start's list.
  static void ReadAheadForStart();
  // The start is over: writes the list of what it asked for when that changed,
  // and drops what was read ahead and never asked for.
  static void EndStart();
  // The start ends without a list of its own (it did not open the menu, or
  // ended before its first frame): what was read ahead is dropped, and the
  // list the last start left stays for the next.
  static void DropStart();
  // Until the thread has read every entry not asked for yet (tests).
  static void WaitForReadAhead();

  // Best effort: a cache that cannot be written is simply not used.
  static void Store(std::string_view kind, std::string_view key, std::span<const uint8_t> payload);
  // Where (kind, key) lives (tests damage it on purpose).
  static std::filesystem::path PathOf(std::string_view kind, std::string_view key);
};
