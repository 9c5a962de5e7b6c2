#include "game/art/art_disk_cache.h"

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
// megabyte picture is checked in a fraction of a millisecond.
uint64_t Checksum(std::span<const uint8_t> bytes) {
  uint64_t h = 1469598103934665603ull;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    h = (h ^ w) * 1099511628211ull;
    h ^= h >> 29;
  }
  return Fnv1a(bytes.subspan(i), h);
}
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
bool Get32(std::span<const uint8_t> in, size_t& at, uint32_t& v) {
  if (in.size() - at < 4 || at > in.size()) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[at + i]) << (8 * i);
  at += 4;
  return true;
}
bool Get64(std::span<const uint8_t> in, size_t& at, uint64_t& v) {
  if (at > in.size() || in.size() - at < 8) return false;
  v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(in[at + i]) << (8 * i);
  at += 8;
  return true;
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
  std::FILE* file = std::fopen(PathOf(kind, key).c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> data;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0 && static_cast<uint64_t>(size) <= kMaxPayload + 4096 && std::fseek(file, 0, SEEK_SET) == 0) {
      data.resize(static_cast<size_t>(size));
      if (std::fread(data.data(), 1, data.size(), file) != data.size()) data.clear();
    }
  }
  std::fclose(file);
  // magic, format, version, key length, key, payload length, payload, checksum
  if (data.size() < 4 + 4 + 4 + 4 + 8 + 8 || std::memcmp(data.data(), kMagic, 4) != 0) return std::nullopt;
  const std::span<const uint8_t> in(data);
  const size_t body = data.size() - 8;
  size_t at = body;
  uint64_t sum = 0;
  if (!Get64(in, at, sum) || sum != Checksum(in.first(body))) return std::nullopt;
  at = 4;
  uint32_t format = 0, version = 0, keyLength = 0;
  if (!Get32(in, at, format) || format != kFormat || !Get32(in, at, version) || version != kArtGeneratorVersion ||
      !Get32(in, at, keyLength) || keyLength > body - at)
    return std::nullopt;
  if (std::string_view(reinterpret_cast<const char*>(data.data() + at), keyLength) != key) return std::nullopt;
  at += keyLength;
  uint64_t length = 0;
  if (!Get64(in, at, length) || length > kMaxPayload || length != body - at) return std::nullopt;
  return std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(at),
                              data.begin() + static_cast<std::ptrdiff_t>(body));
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
  Put64(out, Checksum(out));
  std::error_code ec;
  std::filesystem::create_directories(Dir(), ec);
  engine::WriteFileAtomically(PathOf(kind, key), out);
}
