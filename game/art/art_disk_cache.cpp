#include "game/art/art_disk_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/system/atomic_file.h"

namespace {

constexpr char kMagic[4] = {'C', 'H', 'A', 'C'};
constexpr uint32_t kFormat = 1;
// A sound loop is a few MB; anything far larger is not ours.
constexpr uint64_t kMaxPayload = 64ull << 20;

std::filesystem::path& Dir() {
  static std::filesystem::path dir;
  return dir;
}

uint64_t Fnv1a(std::span<const uint8_t> bytes, uint64_t h = 1469598103934665603ull) {
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// The entry's checksum: FNV-1a's mixing over whole 64-bit words, so that a
// megabyte picture is checked in a fraction of a millisecond. Fed in pieces
// (the header, then the payload read straight into its own buffer), it sums
// the same words as over the whole entry at once.
class Checksum {
 public:
  void Add(std::span<const uint8_t> bytes) {
    size_t i = 0;
    if (held_ > 0) {
      i = std::min(bytes.size(), 8 - held_);
      std::memcpy(carry_ + held_, bytes.data(), i);
      held_ += i;
      if (held_ < 8) return;
      Mix(carry_);
      held_ = 0;
    }
    for (; i + 8 <= bytes.size(); i += 8) Mix(bytes.data() + i);
    held_ = bytes.size() - i;
    std::memcpy(carry_, bytes.data() + i, held_);
  }
  uint64_t value() const { return Fnv1a({carry_, held_}, h_); }

 private:
  void Mix(const uint8_t* word) {
    uint64_t w;
    std::memcpy(&w, word, 8);
    h_ = (h_ ^ w) * 1099511628211ull;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 1469598103934665603ull;
  uint8_t carry_[8] = {};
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
// The payload is read straight into the buffer handed back: pictures are most
// of what a start reads, and each extra copy of them showed in its time.
std::optional<std::vector<uint8_t>> ReadEntry(int fd, std::string_view key) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return std::nullopt;
  const auto size = static_cast<uint64_t>(st.st_size);
  const size_t head = 4 + 4 + 4 + 4 + key.size() + 8;
  if (size < head + 8 || size - head - 8 > kMaxPayload) return std::nullopt;
  std::vector<uint8_t> header(head);
  if (!ReadAll(fd, header)) return std::nullopt;
  if (std::memcmp(header.data(), kMagic, 4) != 0 || Little(header, 4, 4) != kFormat ||
      Little(header, 8, 4) != kArtGeneratorVersion || Little(header, 12, 4) != key.size() ||
      std::string_view(reinterpret_cast<const char*>(header.data() + 16), key.size()) != key)
    return std::nullopt;
  const uint64_t length = Little(header, 16 + key.size(), 8);
  if (length != size - head - 8) return std::nullopt;
  std::vector<uint8_t> payload(static_cast<size_t>(length));
  uint8_t tail[8];
  if (!ReadAll(fd, payload) || !ReadAll(fd, tail)) return std::nullopt;
  Checksum sum;
  sum.Add(header);
  sum.Add(payload);
  if (sum.value() != Little(tail, 0, 8)) return std::nullopt;
  return payload;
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
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h));
  return Dir() / (std::string(kind) + "-" + name);
}

std::optional<std::vector<uint8_t>> ArtDiskCache::Load(std::string_view kind, std::string_view key) {
  if (!enabled()) return std::nullopt;
  const int fd = ::open(PathOf(kind, key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  auto payload = ReadEntry(fd, key);
  ::close(fd);
  return payload;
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
