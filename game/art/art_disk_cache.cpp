#include "game/art/art_disk_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/system/atomic_file.h"
#include "platform/system/side_thread.h"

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

std::filesystem::path PathIn(const std::filesystem::path& dir, std::string_view kind, std::string_view key);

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

// Opened without waiting: a FIFO put in an entry's place would otherwise hold
// the open until someone writes to it (anything not a plain file is refused
// once open).
bool ReadFileEntry(const std::filesystem::path& path, std::string_view key, std::span<uint8_t> head,
                   const std::function<std::span<uint8_t>(size_t)>& rest) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const bool ok = ReadEntry(fd, key, head, rest);
  ::close(fd);
  return ok;
}

std::optional<ArtDiskCache::Parts> ReadParts(const std::filesystem::path& path, std::string_view key, size_t head) {
  ArtDiskCache::Parts parts;
  parts.head.resize(head);
  auto rest = [&parts](size_t length) {
    parts.rest.resize(length);
    return std::span<uint8_t>(parts.rest);
  };
  if (!ReadFileEntry(path, key, parts.head, rest)) return std::nullopt;
  return parts;
}

// The same with the rest read as 32-bit floats (a sound's samples), which
// must then be at least one and whole.
bool ReadSamples(const std::filesystem::path& path, std::string_view key, std::vector<uint8_t>& head,
                 std::vector<float>& samples) {
  auto rest = [&samples](size_t length) {
    if (length < sizeof(float) || length % sizeof(float) != 0) return std::span<uint8_t>();
    samples.resize(length / sizeof(float));
    return std::span<uint8_t>(reinterpret_cast<uint8_t*>(samples.data()), length);
  };
  return ReadFileEntry(path, key, head, rest);
}

// The list a start leaves for the next: a first line naming the format, then
// one line per entry, "kind<TAB>head<TAB>layout<TAB>key", the layout being how
// the rest was asked for ("bytes", or "floats" for samples). It sits among the
// entries and is read like them, as something anyone may have written: a line
// that does not parse is skipped, and the list is bounded.
constexpr std::string_view kListName = "start-reads.txt";
constexpr std::string_view kListFirstLine = "crate-hauler start reads 1";
constexpr size_t kListMaxBytes = 256 * 1024;
constexpr size_t kListMaxEntries = 256;
constexpr size_t kListMaxKey = 1024;
constexpr size_t kListMaxHead = 4096;

struct Wanted {
  std::string kind, key;
  size_t head = 0;
  bool floats = false;
  bool operator==(const Wanted&) const = default;
};

// What was read of one entry, in the layout it was asked for.
struct Read {
  std::vector<uint8_t> head, rest;
  std::vector<float> samples;
};

std::optional<Read> ReadWanted(const std::filesystem::path& path, const Wanted& w) {
  Read read;
  if (w.floats) {
    read.head.resize(w.head);
    if (!ReadSamples(path, w.key, read.head, read.samples)) return std::nullopt;
    return read;
  }
  auto parts = ReadParts(path, w.key, w.head);
  if (!parts) return std::nullopt;
  read.head = std::move(parts->head);
  read.rest = std::move(parts->rest);
  return read;
}

bool Listable(const Wanted& w) {
  if (w.kind.empty() || w.kind.size() > 16 || w.key.empty() || w.key.size() > kListMaxKey || w.head > kListMaxHead)
    return false;
  for (char c : w.kind)
    if (c < 'a' || c > 'z') return false;
  return w.key.find_first_of("\t\n\r") == std::string::npos;
}

std::vector<Wanted> ParseList(std::string_view text) {
  std::vector<Wanted> out;
  size_t at = 0;
  bool first = true;
  while (at < text.size() && out.size() < kListMaxEntries) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      if (line != kListFirstLine) return {};
      first = false;
      continue;
    }
    const size_t tab1 = line.find('\t');
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    const size_t tab3 = tab2 == std::string_view::npos ? tab2 : line.find('\t', tab2 + 1);
    if (tab3 == std::string_view::npos) continue;
    Wanted w;
    w.kind = std::string(line.substr(0, tab1));
    const std::string_view head = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const auto [ptr, ec] = std::from_chars(head.data(), head.data() + head.size(), w.head);
    if (ec != std::errc() || ptr != head.data() + head.size()) continue;
    const std::string_view layout = line.substr(tab2 + 1, tab3 - tab2 - 1);
    if (layout != "bytes" && layout != "floats") continue;
    w.floats = layout == "floats";
    w.key = std::string(line.substr(tab3 + 1));
    if (Listable(w) && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(std::move(w));
  }
  return out;
}

std::string ListText(const std::vector<Wanted>& list) {
  std::string text(kListFirstLine);
  text += '\n';
  for (const Wanted& w : list)
    text += w.kind + '\t' + std::to_string(w.head) + '\t' + (w.floats ? "floats" : "bytes") + '\t' + w.key + '\n';
  return text;
}

// The list is written whole under a temporary name and renamed over the old
// one, but not flushed to disk first: the start's first frame would wait on
// the disk, and a list lost or cut short by a power cut costs only one
// start's reading ahead.
void WriteListFile(const std::filesystem::path& path, std::string_view text) {
  engine::WriteFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, nullptr,
                              engine::FlushToDisk::No);
}

std::string ReadListFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  std::string text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<uint64_t>(st.st_size) <= kListMaxBytes) {
    text.resize(static_cast<size_t>(st.st_size));
    if (!ReadAll(fd, {reinterpret_cast<uint8_t*>(text.data()), text.size()})) text.clear();
  }
  ::close(fd);
  return text;
}

// The entries of the last start's list, read in its order by one thread,
// which first reads the list itself (the start's own thread only makes it).
// The list is published once under the lock and never changes after; each
// entry's state and what was read change under the lock. The main thread
// takes an entry the thread has not begun itself (reading it as usual), and
// waits for one being read.
class ReadAhead {
 public:
  enum class State { Pending, Reading, Done, Taken };
  struct Entry {
    Wanted wanted;
    std::filesystem::path path;
    State state = State::Pending;
    std::optional<Read> read;
  };

  explicit ReadAhead(std::filesystem::path dir)
      : dir_(std::move(dir)), thread_(std::make_unique<engine::SideThread>([this] { Run(); })) {}
  ~ReadAhead() {
    {
      std::lock_guard lock(mu_);
      stop_ = true;
    }
    thread_->Join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // What was read ahead for `w`; nothing when it was not (yet) read or did
  // not check out, and the caller reads it itself.
  std::optional<Read> Take(const Wanted& w) {
    std::unique_lock lock(mu_);
    changed_.wait(lock, [this] { return listed_; });
    Entry* e = Find(w);
    if (!e) return std::nullopt;
    if (e->state == State::Reading) changed_.wait(lock, [e] { return e->state == State::Done; });
    e->state = State::Taken;
    return std::exchange(e->read, std::nullopt);
  }
  // An entry stored anew: what was read of the old one is not handed over.
  void Forget(std::string_view kind, std::string_view key) {
    std::unique_lock lock(mu_);
    changed_.wait(lock, [this] { return listed_; });
    for (Entry& e : entries_) {
      if (e.state == State::Taken || e.wanted.kind != kind || e.wanted.key != key) continue;
      if (e.state == State::Reading) changed_.wait(lock, [&e] { return e.state == State::Done; });
      e.state = State::Taken;
      e.read.reset();
    }
  }
  void WaitUntilRead() {
    std::unique_lock lock(mu_);
    changed_.wait(lock, [this] { return finished_; });
  }
  // The list as found (empty when there was none).
  std::string ListFound() {
    std::unique_lock lock(mu_);
    changed_.wait(lock, [this] { return listed_; });
    return listText_;
  }

 private:
  Entry* Find(const Wanted& w) {
    for (Entry& e : entries_)
      if (e.state != State::Taken && e.wanted == w) return &e;
    return nullptr;
  }
  void Run() {
    std::string text = ReadListFile(dir_ / kListName);
    std::vector<Entry> entries;
    for (Wanted& w : ParseList(text)) {
      Entry e;
      e.path = PathIn(dir_, w.kind, w.key);
      e.wanted = std::move(w);
      entries.push_back(std::move(e));
    }
    {
      std::lock_guard lock(mu_);
      entries_ = std::move(entries);
      listText_ = std::move(text);
      listed_ = true;
    }
    changed_.notify_all();
    for (;;) {
      Entry* next = nullptr;
      {
        std::lock_guard lock(mu_);
        if (!stop_)
          for (Entry& e : entries_)
            if (e.state == State::Pending) {
              next = &e;
              break;
            }
        if (!next) {
          finished_ = true;
          changed_.notify_all();
          return;
        }
        next->state = State::Reading;
      }
      // wanted and path never change once the thread runs.
      auto read = ReadWanted(next->path, next->wanted);
      {
        std::lock_guard lock(mu_);
        next->read = std::move(read);
        next->state = State::Done;
      }
      changed_.notify_all();
    }
  }

  const std::filesystem::path dir_;
  std::vector<Entry> entries_;
  std::string listText_;
  bool listed_ = false;
  std::mutex mu_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool finished_ = false;
  std::unique_ptr<engine::SideThread> thread_;  // last: it starts on everything above
};

struct StartReads {
  std::unique_ptr<ReadAhead> ahead;
  bool noting = false;
  std::vector<Wanted> asked;
};

StartReads& Start() {
  static StartReads start;
  return start;
}

void StopStart() {
  StartReads& s = Start();
  s.ahead.reset();
  s.noting = false;
  s.asked.clear();
}

}  // namespace

std::filesystem::path DefaultArtCacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "crate-hauler";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::filesystem::path(home) / ".cache" / "crate-hauler";
  return {};
}

void ArtDiskCache::Enable(const std::filesystem::path& dir) {
  StopStart();
  Dir() = dir;
}
void ArtDiskCache::Disable() {
  StopStart();
  Dir().clear();
}
bool ArtDiskCache::enabled() { return !Dir().empty(); }

std::filesystem::path ArtDiskCache::PathOf(std::string_view kind, std::string_view key) {
  return PathIn(Dir(), kind, key);
}

namespace {
std::filesystem::path PathIn(const std::filesystem::path& dir, std::string_view kind, std::string_view key) {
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
  return dir / (std::string(kind) + "-" + name);
}
}  // namespace

bool ArtDiskCache::Load(std::string_view kind, std::string_view key, std::span<uint8_t> head,
                        const std::function<std::span<uint8_t>(size_t)>& rest) {
  if (!enabled()) return false;
  return ReadFileEntry(PathOf(kind, key), key, head, rest);
}

namespace {
// Notes what a start asks for and hands over what was read ahead of it.
std::optional<Read> AheadOf(const Wanted& wanted) {
  StartReads& start = Start();
  if (start.noting && start.asked.size() < kListMaxEntries && Listable(wanted) &&
      std::find(start.asked.begin(), start.asked.end(), wanted) == start.asked.end())
    start.asked.push_back(wanted);
  return start.ahead ? start.ahead->Take(wanted) : std::nullopt;
}
}  // namespace

std::optional<ArtDiskCache::Parts> ArtDiskCache::Load(std::string_view kind, std::string_view key, size_t head) {
  if (!enabled()) return std::nullopt;
  if (auto read = AheadOf({std::string(kind), std::string(key), head, false}))
    return Parts{std::move(read->head), std::move(read->rest)};
  return ReadParts(PathOf(kind, key), key, head);
}

bool ArtDiskCache::LoadSamples(std::string_view kind, std::string_view key, std::vector<uint8_t>& head,
                               std::vector<float>& samples) {
  if (!enabled()) return false;
  if (auto read = AheadOf({std::string(kind), std::string(key), head.size(), true})) {
    head = std::move(read->head);
    samples = std::move(read->samples);
    return true;
  }
  return ReadSamples(PathOf(kind, key), key, head, samples);
}

void ArtDiskCache::ReadAheadForStart() {
  StopStart();
  if (!enabled()) return;
  StartReads& start = Start();
  start.noting = true;
  start.ahead = std::make_unique<ReadAhead>(Dir());
}

void ArtDiskCache::EndStart() {
  StartReads& start = Start();
  if (start.noting && enabled()) {
    const std::string text = ListText(start.asked);
    // An unchanged list is not written again.
    if (text != (start.ahead ? start.ahead->ListFound() : std::string())) {
      std::error_code ec;
      std::filesystem::create_directories(Dir(), ec);
      WriteListFile(Dir() / kListName, text);
    }
  }
  StopStart();
}

void ArtDiskCache::DropStart() { StopStart(); }

void ArtDiskCache::WaitForReadAhead() {
  if (auto& ahead = Start().ahead) ahead->WaitUntilRead();
}

std::optional<std::vector<uint8_t>> ArtDiskCache::Load(std::string_view kind, std::string_view key) {
  auto parts = Load(kind, key, 0);
  if (!parts) return std::nullopt;
  return std::move(parts->rest);
}

void ArtDiskCache::Store(std::string_view kind, std::string_view key, std::span<const uint8_t> payload) {
  if (!enabled() || payload.size() > kMaxPayload) return;
  if (auto& ahead = Start().ahead) ahead->Forget(kind, key);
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
