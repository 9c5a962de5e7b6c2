#include "game/art/art_disk_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/system/atomic_file.h"

namespace {

constexpr char kMagic[4] = {'C', 'H', 'A', 'C'};
constexpr uint32_t kFormat = 2;  // 2: the four-lane checksum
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

// The entry's checksum: FNV-1a's mixing over 64-bit words in four lanes side
// by side (so the multiplications overlap and a megabyte is checked in a
// tenth of a millisecond), the lanes folded together, then plain FNV-1a over
// the bytes after the last whole block. Fed in pieces as an entry is read,
// with the same result as over the whole.
class Checksum {
 public:
  void Add(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;  // an empty part may have no data pointer at all
    if (pending_ > 0) {
      const size_t take = std::min(bytes.size(), kBlock - pending_);
      std::memcpy(block_ + pending_, bytes.data(), take);
      pending_ += take;
      bytes = bytes.subspan(take);
      if (pending_ < kBlock) return;
      Mix(block_);
      pending_ = 0;
    }
    size_t i = 0;
    for (; i + kBlock <= bytes.size(); i += kBlock) Mix(bytes.data() + i);
    std::memcpy(block_, bytes.data() + i, bytes.size() - i);
    pending_ = bytes.size() - i;
  }
  uint64_t Finish() const {
    uint64_t h = kBasis;
    for (uint64_t lane : lanes_) h = Step(h, lane);
    return Fnv1a(std::span<const uint8_t>(block_, pending_), h);
  }

 private:
  static constexpr size_t kBlock = 32;
  static constexpr uint64_t kBasis = 1469598103934665603ull;
  static uint64_t Step(uint64_t h, uint64_t w) {
    h = (h ^ w) * 1099511628211ull;
    return h ^ (h >> 29);
  }
  void Mix(const uint8_t* p) {
    for (size_t k = 0; k < 4; ++k) {
      uint64_t w;
      std::memcpy(&w, p + 8 * k, 8);
      lanes_[k] = Step(lanes_[k], w);
    }
  }
  uint64_t lanes_[4] = {kBasis, kBasis + 1, kBasis + 2, kBasis + 3};
  uint8_t block_[kBlock] = {};
  size_t pending_ = 0;
};

std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Read32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}
uint64_t Read64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

// Reads exactly `out.size()` bytes and adds them to the checksum.
bool ReadPart(std::FILE* file, std::span<uint8_t> out, Checksum& sum) {
  if (!out.empty() && std::fread(out.data(), 1, out.size(), file) != out.size()) return false;
  sum.Add(out);
  return true;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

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
  return Load(kind, key, {});
}

// The file: magic, format, version, key length, key, payload length, payload,
// checksum of everything before it. It is read in parts, straight into where
// they go, and checked as it is read.
std::optional<std::vector<uint8_t>> ArtDiskCache::Load(std::string_view kind, std::string_view key,
                                                       std::span<uint8_t> head) {
  if (!enabled()) return std::nullopt;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(PathOf(kind, key).c_str(), "rb"));
  if (!file) return std::nullopt;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long fileSize = std::ftell(file.get());
  if (fileSize < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
  const auto size = static_cast<uint64_t>(fileSize);
  constexpr uint64_t kFixed = 4 + 4 + 4 + 4 + 8 + 8;
  if (size < kFixed || size > kMaxPayload + 4096 + key.size()) return std::nullopt;

  Checksum sum;
  uint8_t start[16];
  if (!ReadPart(file.get(), start, sum) || std::memcmp(start, kMagic, 4) != 0 || Read32(start + 4) != kFormat ||
      Read32(start + 8) != kArtGeneratorVersion || Read32(start + 12) != key.size())
    return std::nullopt;
  std::string storedKey(key.size(), '\0');
  if (!ReadPart(file.get(), {reinterpret_cast<uint8_t*>(storedKey.data()), storedKey.size()}, sum) || storedKey != key)
    return std::nullopt;
  uint8_t lengthBytes[8];
  if (!ReadPart(file.get(), lengthBytes, sum)) return std::nullopt;
  const uint64_t length = Read64(lengthBytes);
  if (length > kMaxPayload || length != size - kFixed - key.size() || length < head.size()) return std::nullopt;
  std::vector<uint8_t> rest(static_cast<size_t>(length - head.size()));
  uint8_t trailer[8];
  if (!ReadPart(file.get(), head, sum) || !ReadPart(file.get(), rest, sum) ||
      std::fread(trailer, 1, 8, file.get()) != 8 || Read64(trailer) != sum.Finish())
    return std::nullopt;
  return rest;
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
  Put64(out, sum.Finish());
  std::error_code ec;
  std::filesystem::create_directories(Dir(), ec);
  engine::WriteFileAtomically(PathOf(kind, key), out);
}
