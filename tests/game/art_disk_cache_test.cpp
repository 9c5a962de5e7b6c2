// The disk cache of generated pictures and sounds: an entry is used only when
// every part of it checks out, and anything else is made afresh and stored
// over it.
#include "game/art/art_disk_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/art/game_art.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
void WriteAll(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ArtDiskCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ArtDiskCache::Enable(dir.path() / "cache"); }
  void TearDown() override {
    ArtDiskCache::Disable();
    ClearGameArtCache();
  }
  test::TempDir dir;
  const std::vector<uint8_t> payload = std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
};

TEST_F(ArtDiskCacheTest, AnEntryComesBackAsStoredUnderItsOwnKeyOnly) {
  ArtDiskCache::Store("picture", "coin_5", payload);
  EXPECT_EQ(ArtDiskCache::Load("picture", "coin_5"), payload);
  EXPECT_FALSE(ArtDiskCache::Load("picture", "coin_10"));
  EXPECT_FALSE(ArtDiskCache::Load("sound", "coin_5")) << "kinds are apart";
  // Under $XDG_CACHE_HOME when it is set, as an absolute path.
  setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
  EXPECT_EQ(DefaultArtCacheDir(), std::filesystem::path("/somewhere/cache/crate-hauler"));
  setenv("XDG_CACHE_HOME", "relative", 1);
  EXPECT_NE(DefaultArtCacheDir(), std::filesystem::path("relative/crate-hauler"));
  unsetenv("XDG_CACHE_HOME");
}

// Every way a file can go bad; each must read as missing.
TEST_F(ArtDiskCacheTest, ADamagedStaleOrForeignEntryIsNeverTrusted) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const Case cases[] = {
      {"cut short", [](std::vector<uint8_t>& b) { b.erase(b.end() - 3, b.end()); }},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"a payload byte flipped", [](std::vector<uint8_t>& b) { b[b.size() - 12] ^= 0x10; }},
      {"the checksum flipped", [](std::vector<uint8_t>& b) { b.back() ^= 1; }},
      {"another format", [](std::vector<uint8_t>& b) { b[4] ^= 1; }},
      {"another generator version", [](std::vector<uint8_t>& b) { b[8] ^= 1; }},
      {"not ours at all", [](std::vector<uint8_t>& b) { b.assign(64, 'x'); }},
      {"a huge length", [](std::vector<uint8_t>& b) { b[16 + 6 + 7] = 0xff; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArtDiskCache::Store("picture", "coin_5", payload);
    const auto path = ArtDiskCache::PathOf("picture", "coin_5");
    std::vector<uint8_t> bytes = ReadAll(path);
    ASSERT_FALSE(bytes.empty());
    c.spoil(bytes);
    WriteAll(path, bytes);
    EXPECT_FALSE(ArtDiskCache::Load("picture", "coin_5"));
  }
  // A file holding another key (a hash collision, or a copy) is not this one's.
  ArtDiskCache::Store("picture", "coin_10", payload);
  std::filesystem::copy_file(ArtDiskCache::PathOf("picture", "coin_10"), ArtDiskCache::PathOf("picture", "coin_5"),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_FALSE(ArtDiskCache::Load("picture", "coin_5"));
  // Something that is not a file in its place (a FIFO would hold a plain open
  // until written to) reads as missing, at once.
  std::filesystem::remove(ArtDiskCache::PathOf("picture", "coin_5"));
  ASSERT_EQ(mkfifo(ArtDiskCache::PathOf("picture", "coin_5").c_str(), 0600), 0);
  EXPECT_FALSE(ArtDiskCache::Load("picture", "coin_5"));
}

// A start reads ahead, on a thread, what the last start asked for. What it
// hands over must be what a read on demand gives: the same bytes split the
// same way, nothing from a damaged file, nothing from a file stored anew since,
// and a list made unreadable costs only the reading ahead.
TEST_F(ArtDiskCacheTest, AStartIsHandedWhatTheLastOneReadAsAReadOnDemandWouldBe) {
  auto body = [](uint8_t seed) {
    std::vector<uint8_t> b(5000);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 13 + seed);
    return b;
  };
  const char* keys[] = {"kept", "damaged", "restored", "whole"};
  const size_t heads[] = {36, 36, 36, 0};
  for (uint8_t i = 0; i < 4; ++i) ArtDiskCache::Store("picture", keys[i], body(i));
  auto joined = [](const std::optional<ArtDiskCache::Parts>& p) {
    std::vector<uint8_t> all = p->head;
    all.insert(all.end(), p->rest.begin(), p->rest.end());
    return all;
  };
  // The first start has no list yet: it reads as asked and leaves one.
  ArtDiskCache::ReadAheadForStart();
  for (size_t i = 0; i < 4; ++i) ASSERT_TRUE(ArtDiskCache::Load("picture", keys[i], heads[i]));
  ArtDiskCache::EndStart();
  const auto dir = ArtDiskCache::PathOf("picture", "kept").parent_path();

  std::vector<uint8_t> bytes = ReadAll(ArtDiskCache::PathOf("picture", "damaged"));
  bytes[bytes.size() - 20] ^= 0x04;
  WriteAll(ArtDiskCache::PathOf("picture", "damaged"), bytes);
  ArtDiskCache::ReadAheadForStart();
  ArtDiskCache::WaitForReadAhead();
  // What was read ahead is handed over even with its file gone since...
  std::filesystem::remove(ArtDiskCache::PathOf("picture", "kept"));
  const auto kept = ArtDiskCache::Load("picture", "kept", 36);
  ASSERT_TRUE(kept) << "read ahead";
  EXPECT_EQ(kept->head.size(), 36u);
  EXPECT_EQ(joined(kept), body(0));
  // ...but a damaged entry is refused as ever, and one stored anew is read anew.
  EXPECT_FALSE(ArtDiskCache::Load("picture", "damaged", 36));
  ArtDiskCache::Store("picture", "restored", body(9));
  EXPECT_EQ(joined(ArtDiskCache::Load("picture", "restored", 36)), body(9));
  EXPECT_EQ(ArtDiskCache::Load("picture", "whole"), body(3)) << "asked for with the head it was noted with";
  EXPECT_FALSE(ArtDiskCache::Load("picture", "kept", 36)) << "handed over once; then read from disk";
  ArtDiskCache::EndStart();

  // Samples come back as the floats they were stored as, read ahead or not,
  // and a rest that is no whole number of them is refused either way.
  const std::vector<float> samples = {0.25f, -0.5f, 1.0f, -1.0f, 0.125f};
  std::vector<uint8_t> sound(3 + samples.size() * sizeof(float), 7);
  std::memcpy(sound.data() + 3, samples.data(), samples.size() * sizeof(float));
  ArtDiskCache::Store("sound", "loop", sound);
  std::vector<uint8_t> odd = sound;
  odd.push_back(1);
  ArtDiskCache::Store("sound", "odd", odd);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "read as asked" : "read ahead");
    ArtDiskCache::ReadAheadForStart();
    ArtDiskCache::WaitForReadAhead();
    std::vector<uint8_t> head(3);
    std::vector<float> got;
    ASSERT_TRUE(ArtDiskCache::LoadSamples("sound", "loop", head, got));
    EXPECT_EQ(head, (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_EQ(got, samples);
    EXPECT_FALSE(ArtDiskCache::LoadSamples("sound", "odd", head, got));
    ArtDiskCache::EndStart();
  }

  // An unreadable list: nothing is read ahead, everything is still read, and
  // the start leaves a good list again.
  for (const std::string& list : {std::string(3000, '\xff'), std::string("crate-hauler start reads 1\npicture\t"),
                                  std::string("crate-hauler start reads 1\npicture\t99999999999999999999\twhole\n")}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().extension() == ".txt") WriteAll(entry.path(), std::vector<uint8_t>(list.begin(), list.end()));
    ArtDiskCache::ReadAheadForStart();
    ArtDiskCache::WaitForReadAhead();
    EXPECT_EQ(ArtDiskCache::Load("picture", "whole"), body(3));
    ArtDiskCache::EndStart();
  }
  ArtDiskCache::ReadAheadForStart();
  ArtDiskCache::WaitForReadAhead();
  std::filesystem::remove(ArtDiskCache::PathOf("picture", "whole"));
  EXPECT_EQ(ArtDiskCache::Load("picture", "whole"), body(3)) << "the list was made good again";
  ArtDiskCache::EndStart();
}

// The header before the payload has the length of the key, so the checksum's
// words straddle the header and the payload at every offset: each comes back
// whole (also split in two), and a flip at either end of the payload is still
// caught.
TEST_F(ArtDiskCacheTest, EveryKeyLengthAndPayloadSizeComesBackWholeAndIsChecked) {
  for (size_t keyLength = 0; keyLength <= 32; ++keyLength) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{4099}}) {
      SCOPED_TRACE("key of " + std::to_string(keyLength) + ", payload of " + std::to_string(size));
      const std::string key(keyLength, 'k');
      std::vector<uint8_t> body(size);
      for (size_t i = 0; i < size; ++i) body[i] = static_cast<uint8_t>(i * 7 + keyLength);
      ArtDiskCache::Store("sound", key, body);
      ASSERT_EQ(ArtDiskCache::Load("sound", key), body);
      // Read in two parts, the first of any length up to the whole.
      for (size_t head : {size_t{0}, size_t{1}, size_t{36}, size}) {
        const auto parts = ArtDiskCache::Load("sound", key, head);
        if (head > size) {
          EXPECT_FALSE(parts) << "a head longer than the payload";
          continue;
        }
        ASSERT_TRUE(parts) << head;
        std::vector<uint8_t> joined = parts->head;
        joined.insert(joined.end(), parts->rest.begin(), parts->rest.end());
        EXPECT_EQ(parts->head.size(), head);
        EXPECT_EQ(joined, body) << head;
      }
      if (size == 0) continue;
      const auto path = ArtDiskCache::PathOf("sound", key);
      const std::vector<uint8_t> good = ReadAll(path);
      for (size_t at : {good.size() - 8 - size, good.size() - 9}) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x01;
        WriteAll(path, bad);
        EXPECT_FALSE(ArtDiskCache::Load("sound", key)) << "byte " << at;
      }
    }
  }
}

// Damage a sum of words could miss: words that trade places (in one lane of
// the checksum or across lanes), the same bit flipped in two words, a block
// moved, a run wiped. Offsets count from the start of the file.
TEST_F(ArtDiskCacheTest, DamageThatKeepsTheBytesButMovesThemIsCaught) {
  std::vector<uint8_t> body(8192);
  uint32_t x = 12345;
  for (uint8_t& b : body) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  auto swap = [](size_t a, size_t b, size_t n) {
    return [=](std::vector<uint8_t>& f) { std::swap_ranges(f.begin() + a, f.begin() + a + n, f.begin() + b); };
  };
  auto flip = [](std::vector<size_t> at, uint8_t mask) {
    return [=](std::vector<uint8_t>& f) {
      for (size_t i : at) f[i] ^= mask;
    };
  };
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const Case cases[] = {
      {"two words 64 bytes apart swapped", swap(128, 192, 8)},
      {"two words 512 bytes apart swapped", swap(256, 768, 8)},
      {"two neighbouring words swapped", swap(320, 328, 8)},
      {"two 64-byte blocks swapped", swap(1024, 2048, 64)},
      {"the top bit of two words 64 bytes apart", flip({135, 199}, 0x80)},
      {"the top bit of every word of a block", flip({135, 143, 151, 159, 167, 175, 183, 191}, 0x80)},
      {"the low bit of two words 4096 bytes apart", flip({1024, 5120}, 0x01)},
      {"a run zeroed", [](std::vector<uint8_t>& f) { std::fill(f.begin() + 3000, f.begin() + 3700, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArtDiskCache::Store("picture", "hills", body);
    const auto path = ArtDiskCache::PathOf("picture", "hills");
    std::vector<uint8_t> file = ReadAll(path);
    ASSERT_GT(file.size(), body.size());
    const std::vector<uint8_t> good = file;
    c.spoil(file);
    ASSERT_NE(file, good);
    WriteAll(path, file);
    EXPECT_FALSE(ArtDiskCache::Load("picture", "hills"));
  }
}

TEST_F(ArtDiskCacheTest, APictureIsReadBackAsPaintedAndADamagedOneIsPaintedAgain) {
  ArtDiskCache::Disable();
  const std::vector<uint8_t> painted(CoinSprite(25)->texture()->pixels().begin(),
                                     CoinSprite(25)->texture()->pixels().end());
  ClearGameArtCache();
  ArtDiskCache::Enable(dir.path() / "cache");
  auto first = CoinSprite(25);  // painted, and stored
  const auto path = ArtDiskCache::PathOf("picture", "coin_25");
  ASSERT_TRUE(std::filesystem::exists(path));
  ClearGameArtCache();
  auto read = CoinSprite(25);  // from the disk
  EXPECT_TRUE(
      std::equal(read->texture()->pixels().begin(), read->texture()->pixels().end(), painted.begin(), painted.end()));
  EXPECT_EQ(read->pivot(), first->pivot());
  EXPECT_EQ(read->pixelsPerUnit(), first->pixelsPerUnit());
  EXPECT_EQ(read->size(), first->size());

  // Damaged: painted again, the same picture, and the entry mended.
  std::vector<uint8_t> bytes = ReadAll(path);
  bytes[bytes.size() / 2] ^= 0xff;
  WriteAll(path, bytes);
  ClearGameArtCache();
  auto again = CoinSprite(25);
  EXPECT_TRUE(
      std::equal(again->texture()->pixels().begin(), again->texture()->pixels().end(), painted.begin(), painted.end()));
  EXPECT_TRUE(ArtDiskCache::Load("picture", "coin_25"));
}

}  // namespace
