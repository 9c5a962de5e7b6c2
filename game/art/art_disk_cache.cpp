#include "game/art/art_disk_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/system/atomic_file.h"

namespace {

constexpr char kMagic[4] = {'C', 'H', 'A', 'C'};
// 3: the checksum runs in eight lanes (2: four, of another step). The format
// is part of the file name as well, so builds of different formats sharing a
// cache dir do not overwrite each other's entries back and forth.
constexpr uint32_t kFormat = 3;
// A sound loop is a few MB; anything far larger is not ours.
constexpr uint64_t kMaxPayload = 64ull << 20;

std::filesystem::path& Dir() {
  static std::filesystem::path dir;
  return dir;
}

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Fnv1a(std::span<const uint8_t> bytes, uint64_t h = kFnvOffset) {
  for (uint8_t b : bytes) {
    h ^= b;
    h *= kFnvPrime;
  }
  return h;
}

// The entry's checksum, over 64-bit words in eight independent lanes held in
// registers: each lane takes its word by an xor, an odd multiply and a
// rotation, every one of them undoable, so a word changed anywhere always
// changes its lane, and the lanes (then the bytes left over) are folded
// together the same way. A lane's step waits only on its own previous one, so
// a start's few megabytes are checked at the multiplier's pace. Fed in pieces
// (the header, then the payload read straight into its own buffer), it sums
// the same as over the entry at once.
class Checksum {
 public:
  void Add(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;  // an empty piece may have no address at all
    size_t i = 0;
    if (held_ > 0) {
      i = std::min(bytes.size(), kBlock - held_);
      std::memcpy(carry_ + held_, bytes.data(), i);
      held_ += i;
      if (held_ < kBlock) return;
      Mix(carry_, 1);
      held_ = 0;
    }
    const size_t blocks = (bytes.size() - i) / kBlock;
    Mix(bytes.data() + i, blocks);
    i += blocks * kBlock;
    held_ = bytes.size() - i;
    std::memcpy(carry_, bytes.data() + i, held_);
  }
  uint64_t value() const {
    uint64_t h = kFnvOffset;
    for (uint64_t lane : lanes_) h = Step(h, lane);
    h = Fnv1a({carry_, held_}, h);
    // The last steps moved low bits only upwards: spread them back down.
    h ^= h >> 31;
    h *= kMultiplier;
    return h ^ (h >> 29);
  }

 private:
  static constexpr size_t kLanes = 8;
  static constexpr size_t kBlock = 8 * kLanes;
  static constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;  // odd, bits spread evenly
  static uint64_t Step(uint64_t h, uint64_t word) { return std::rotl((h ^ word) * kMultiplier, 29); }
  static uint64_t WordAt(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  // Eight named locals, written out: the compiler keeps them in registers
  // (an array, or the members, would send every step through memory).
  void Mix(const uint8_t* block, size_t blocks) {
    uint64_t l0 = lanes_[0], l1 = lanes_[1], l2 = lanes_[2], l3 = lanes_[3];
    uint64_t l4 = lanes_[4], l5 = lanes_[5], l6 = lanes_[6], l7 = lanes_[7];
    for (size_t n = 0; n < blocks; ++n, block += kBlock) {
      l0 = Step(l0, WordAt(block));
      l1 = Step(l1, WordAt(block + 8));
      l2 = Step(l2, WordAt(block + 16));
      l3 = Step(l3, WordAt(block + 24));
      l4 = Step(l4, WordAt(block + 32));
      l5 = Step(l5, WordAt(block + 40));
      l6 = Step(l6, WordAt(block + 48));
      l7 = Step(l7, WordAt(block + 56));
    }
    lanes_[0] = l0, lanes_[1] = l1, lanes_[2] = l2, lanes_[3] = l3;
    lanes_[4] = l4, lanes_[5] = l5, lanes_[6] = l6, lanes_[7] = l7;
  }
  uint64_t lanes_[kLanes] = {kFnvOffset,     kFnvOffset + 1, kFnvOffset + 2, kFnvOffset + 3,
                             kFnvOffset + 4, kFnvOffset + 5, kFnvOffset + 6, kFnvOffset + 7};
  uint8_t carry_[kBlock] = {};
  size_t held_ = 0;
};

std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t Little(std::span<const uint8_t> in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}

// The whole of `out` from the file, or false.
bool ReadAll(int fd, std::span<uint8_t> out) {
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// magic, format, version, key length, key, payload length, payload, checksum.
// The payload is read straight into the caller's memory (its first bytes into
// `head`, the rest into what `rest` hands out): pictures and sounds are most
// of what a start reads, and each extra copy of them showed in its time.
bool ReadEntry(int fd, std::string_view key, std::span<uint8_t> head,
               const std::function<std::span<uint8_t>(size_t)>& rest) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
  const auto size = static_cast<uint64_t>(st.st_size);
  const size_t top = 4 + 4 + 4 + 4 + key.size() + 8;
  if (size < top + 8 || size - top - 8 > kMaxPayload) return false;
  std::vector<uint8_t> header(top);
  if (!ReadAll(fd, header)) return false;
  if (std::memcmp(header.data(), kMagic, 4) != 0 || Little(header, 4, 4) != kFormat ||
      Little(header, 8, 4) != kArtGeneratorVersion || Little(header, 12, 4) != key.size() ||
      std::string_view(reinterpret_cast<const char*>(header.data() + 16), key.size()) != key)
    return false;
  const uint64_t length = Little(header, 16 + key.size(), 8);
  if (length != size - top - 8 || length < head.size()) return false;
  Checksum sum;
  sum.Add(header);
  if (!ReadAll(fd, head)) return false;
  sum.Add(head);
  const size_t restLength = static_cast<size_t>(length) - head.size();
  const std::span<uint8_t> body = rest(restLength);
  if (body.size() != restLength || (restLength > 0 && body.data() == nullptr)) return false;
  // Summed a piece at a time as it arrives, while the piece is still in the cache.
  constexpr size_t kPiece = 64 * 1024;
  for (size_t at = 0; at < body.size(); at += kPiece) {
    const std::span<uint8_t> piece = body.subspan(at, std::min(kPiece, body.size() - at));
    if (!ReadAll(fd, piece)) return false;
    sum.Add(piece);
  }
  uint8_t tail[8];
  return ReadAll(fd, tail) && sum.value() == Little(tail, 0, 8);
}

}  // namespace

std::filesystem::path DefaultArtCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "crate-hauler";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::filesystem::path(home) / ".cache" / "crate-hauler";
  return {};
}

void ArtDiskCache::Enable(const std::filesystem::path& dir) { Dir() = dir; }
void ArtDiskCache::Disable() { Dir().clear(); }
bool ArtDiskCache::enabled() { return !Dir().empty(); }

std::filesystem::path ArtDiskCache::PathOf(std::string_view kind, std::string_view key) {
  uint64_t h = Fnv1a(Bytes(kind));
  h = Fnv1a(Bytes("|"), h);
  h = Fnv1a(Bytes(key), h);
  const uint8_t version[4] = {
      static_cast<uint8_t>(kArtGeneratorVersion), static_cast<uint8_t>(kArtGeneratorVersion >> 8),
      static_cast<uint8_t>(kArtGeneratorVersion >> 16), static_cast<uint8_t>(kArtGeneratorVersion >> 24)};
  h = Fnv1a(version, h);
  const uint8_t format[1] = {static_cast<uint8_t>(kFormat)};
  h = Fnv1a(format, h);
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h));
  return Dir() / (std::string(kind) + "-" + name);
}

bool ArtDiskCache::Load(std::string_view kind, std::string_view key, std::span<uint8_t> head,
                        const std::function<std::span<uint8_t>(size_t)>& rest) {
  if (!enabled()) return false;
  const int fd = ::open(PathOf(kind, key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ReadEntry(fd, key, head, rest);
  ::close(fd);
  return ok;
}

std::optional<ArtDiskCache::Parts> ArtDiskCache::Load(std::string_view kind, std::string_view key, size_t head) {
  Parts parts;
  parts.head.resize(head);
  auto rest = [&parts](size_t length) {
    parts.rest.resize(length);
    return std::span<uint8_t>(parts.rest);
  };
  if (!Load(kind, key, parts.head, rest)) return std::nullopt;
  return parts;
}

std::optional<std::vector<uint8_t>> ArtDiskCache::Load(std::string_view kind, std::string_view key) {
  auto parts = Load(kind, key, 0);
  if (!parts) return std::nullopt;
  return std::move(parts->rest);
}

void ArtDiskCache::Store(std::string_view kind, std::string_view key, std::span<const uint8_t> payload) {
  if (!enabled() || payload.size() > kMaxPayload) return;
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  out.reserve(payload.size() + key.size() + 40);
  Put32(out, kFormat);
  Put32(out, kArtGeneratorVersion);
  Put32(out, static_cast<uint32_t>(key.size()));
  out.insert(out.end(), key.begin(), key.end());
  Put64(out, payload.size());
  out.insert(out.end(), payload.begin(), payload.end());
  Checksum sum;
  sum.Add(out);
  Put64(out, sum.value());
  std::error_code ec;
  std::filesystem::create_directories(Dir(), ec);
  engine::WriteFileAtomically(PathOf(kind, key), out);
}
