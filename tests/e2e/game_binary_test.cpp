// The real executable, run headless (and once in a real X window) with a
// temporary data dir; the store and the pictures it leaves are read back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/data/image_codec.h"
#include "tests/e2e/run_game.h"

namespace {

using e2e::Result;

using e2e::TempDir;

class GameBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    binary = e2e::GameBinary();
    ASSERT_FALSE(binary.empty()) << "crate-hauler is not built";
  }
  Result Game(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
              double timeout = 240) {
    std::vector<std::string> all{"--data-dir", dir.path().string()};
    all.insert(all.end(), args.begin(), args.end());
    return e2e::Run(binary, all, env, timeout);
  }
  // Reads one integer preference from the store the game left.
  std::optional<int> Stored(const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2((dir.path() / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND type = 'int'", -1, &st, nullptr) ==
          SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
  }
  std::optional<engine::ImageRGBA> Picture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return engine::DecodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  }

  std::filesystem::path binary;
  TempDir dir;
};

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The mean colour of a rectangle of the picture.
Rgb Mean(const engine::ImageRGBA& img, int x0, int y0, int x1, int y1) {
  Rgb m;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
      m.r += p[0];
      m.g += p[1];
      m.b += p[2];
      ++n;
    }
  if (n) m = {m.r / n, m.g / n, m.b / n};
  return m;
}

// Pixels of the rectangle whose colour leans to one channel.
int Leaning(const engine::ImageRGBA& img, int x0, int y0, int x1, int y1, int channel) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
      const int c = p[channel], o1 = p[(channel + 1) % 3], o2 = p[(channel + 2) % 3];
      if (c > o1 + 40 && c > o2 + 40) ++n;
    }
  return n;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST_F(GameBinary, HelpAndUnknownFlags) {
  const Result help = e2e::Run(binary, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: crate-hauler"), std::string::npos);
  const Result bad = e2e::Run(binary, {"--bogus"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("usage: crate-hauler"), std::string::npos);
  EXPECT_EQ(e2e::Run(binary, {"--frames", "ten"}).exitCode, 2);
  EXPECT_EQ(e2e::Run(binary, {"--headless", "--scene", "99"}).exitCode, 2);
  // The window limit is the host's, and the help says what it is.
  EXPECT_NE(help.out.find("up to 8192x8192"), std::string::npos) << help.out;
}

// Values the game could not honour are refused with the reason, never
// replaced by a default without a word.
TEST_F(GameBinary, RefusesValuesItCannotHonour) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"--window", "16384x180"}, "--window wants WIDTHxHEIGHT from 320x180 to 8192x8192"},
      {{"--window", "8193x720"}, "--window wants"},
      {{"--window", "1280x8193"}, "--window wants"},
      {{"--window", "319x720"}, "--window wants"},
      {{"--data-dir", ""}, "--data-dir wants a folder name"},
      // Checked before a window opens, while the store opens beside it.
      {{"--scene", "99"}, "there is no scene 99"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--frames", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args[0] + " '" + c.args[1] + "'");
    const Result r = Game(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
  const Result largest = Game({"--headless", "--frames", "1", "--window", "8192x320"});
  EXPECT_EQ(largest.exitCode, 0) << largest.err;
}

TEST_F(GameBinary, AHeadlessRunLeavesTheStoreWithBothTables) {
  const Result r = Game({"--headless", "--frames", "10"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir.path() / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::set<std::string> tables;
  sqlite3_exec(
      db, "SELECT name FROM sqlite_master WHERE type = 'table'",
      [](void* out, int, char** values, char**) {
        static_cast<std::set<std::string>*>(out)->insert(values[0]);
        return 0;
      },
      &tables, nullptr);
  sqlite3_close(db);
  EXPECT_TRUE(tables.count("prefs"));
  EXPECT_TRUE(tables.count("shared_prefs"));
  EXPECT_EQ(Stored("Total Level"), 18) << "the menu published its star table";
}

// The list of what the next start reads ahead is the menu's: a run started in
// a level, or one that ends before its first frame, leaves it as it was.
TEST_F(GameBinary, OnlyAStartIntoTheMenuLeavesTheListTheNextStartReadsAhead) {
  TempDir cache;
  const std::map<std::string, std::string> env{{"XDG_CACHE_HOME", cache.path().string()}};
  const auto list = cache.path() / "crate-hauler" / "start-reads.txt";
  auto text = [&list] {
    std::ifstream in(list, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  ASSERT_EQ(Game({"--headless", "--frames", "5"}, env).exitCode, 0);
  const std::string menu = text();
  ASSERT_NE(menu.find("picture"), std::string::npos) << menu;
  const std::vector<std::vector<std::string>> runs = {{"--headless", "--scene", "1", "--frames", "5"},
                                                      {"--headless", "--scene", "diagnostics", "--frames", "5"},
                                                      {"--headless", "--frames", "0"}};
  for (const auto& run : runs) {
    std::string args;
    for (const std::string& a : run) args += a + " ";
    SCOPED_TRACE(args);
    const Result r = Game(run, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(text(), menu);
  }
}

TEST_F(GameBinary, TheAutopilotFinishesLevelOneAndReportsIt) {
  const Result r = Game({"--headless", "--scene", "1", "--autopilot"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string line = FirstLine(r.out);
  EXPECT_NE(line.find("\"level\":1,"), std::string::npos) << line;
  EXPECT_NE(line.find("\"finished\":true"), std::string::npos) << line;
  EXPECT_NE(line.find("\"totalBox\":"), std::string::npos) << line;
  EXPECT_NE(line.find("\"seconds\":"), std::string::npos) << line;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line per level";
  EXPECT_EQ(Stored("Level1"), 3);
  EXPECT_EQ(Stored("COINS"), std::nullopt) << "next was never pressed, so nothing was paid";
}

TEST_F(GameBinary, AScreenshotOfALevelShowsSkyGroundAndPedals) {
  const auto shot = dir.path() / "level.png";
  const Result r = Game({"--headless", "--scene", "2", "--seconds", "4", "--screenshot", shot.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto img = Picture(shot);
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width, 1280);
  ASSERT_EQ(img->height, 720);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < img->pixels.size(); i += 4 * 97)
    colours.insert(static_cast<uint32_t>(img->pixels[i] << 16 | img->pixels[i + 1] << 8 | img->pixels[i + 2]));
  EXPECT_GT(colours.size(), 20u) << "not one flat colour";
  const Rgb sky = Mean(*img, 500, 120, 780, 200);
  EXPECT_GT(sky.b, sky.r) << "the meadow's sky is blue";
  EXPECT_GT(Leaning(*img, 0, 520, 1280, 720, 0) + Leaning(*img, 0, 520, 1280, 720, 1), 2000)
      << "ground and grass below";
  EXPECT_GT(Leaning(*img, 40, 480, 220, 700, 0), 500) << "the red brake pedal, bottom left";
  EXPECT_GT(Leaning(*img, 1060, 440, 1240, 700, 1), 500) << "the green gas pedal, bottom right";
}

// The picture codecs (SDL_image, with TIFF, JPEG and WebP behind it) are
// loaded only when a picture file is written or decoded, not with the game.
TEST_F(GameBinary, ThePictureLibraryIsLoadedOnlyWhenAPictureFileIsWritten) {
  const auto shot = dir.path() / "menu.png";
  const Result plain = Game({"--headless", "--frames", "2"}, {{"LD_DEBUG", "files"}});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.err.find("file=libSDL2_image"), std::string::npos);
  const Result shooting = Game({"--headless", "--frames", "2", "--screenshot", shot.string()}, {{"LD_DEBUG", "files"}});
  ASSERT_EQ(shooting.exitCode, 0) << shooting.err;
  EXPECT_NE(shooting.err.find("file=libSDL2_image"), std::string::npos);
  const auto img = Picture(shot);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 1280);
}

TEST_F(GameBinary, FromTheMenuTheAutopilotPlaysOnAndTheProgressSurvivesARestart) {
  const Result r = Game({"--headless", "--autopilot", "--seconds", "60"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string line = FirstLine(r.out);
  ASSERT_NE(line.find("\"level\":1,"), std::string::npos) << r.out;
  EXPECT_NE(line.find("\"stars\":3"), std::string::npos) << line;
  const auto coinsAt = line.find("\"coins\":");
  ASSERT_NE(coinsAt, std::string::npos);
  const int coins = std::stoi(line.substr(coinsAt + 8));
  EXPECT_EQ(Stored("COINS"), coins) << "next paid the level's coins";
  EXPECT_EQ(Stored("Star Game"), 1) << "three stars moved on to level 2";
  // A second run starts from the same store and keeps it.
  const Result again = Game({"--headless", "--frames", "30"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Stored("COINS"), coins);
  EXPECT_EQ(Stored("Level1"), 3);
  EXPECT_GE(Stored("Star").value_or(0), 3);
}

TEST_F(GameBinary, ALevelMakesSoundOnTheDiskAudioDriver) {
  const auto wave = dir.path() / "audio.raw";
  // The disk driver at its own pace, as a sound card takes sound: the headless
  // frames wait for it, so the run lasts its three seconds.
  const Result r =
      Game({"--headless", "--scene", "1", "--seconds", "3"},
           {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", wave.string()}, {"SDL_DISKAUDIODELAY", ""}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(wave, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 4096u) << r.err;
  const auto* samples = reinterpret_cast<const float*>(bytes.data());
  const size_t n = bytes.size() / sizeof(float);
  // The device writes silence from its opening until the level sounds, and
  // after the game has stopped: as much of it as the machine's load makes.
  // What counts is the level's own stretch, from its first sound to its last.
  auto audible = [&](size_t i) { return std::fabs(samples[i]) > 1e-4f; };
  size_t first = 0;
  while (first < n && !audible(first)) ++first;
  size_t last = n;
  while (last > first && !audible(last - 1)) --last;
  const double seconds = static_cast<double>(last - first) / (2 * 48000);  // stereo at the device's rate
  EXPECT_GT(seconds, 2.5) << "the three seconds of the level are heard whole";
  double sum = 0;
  for (size_t i = first; i < last; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  EXPECT_GT(std::sqrt(sum / static_cast<double>(std::max<size_t>(last - first, 1))), 0.005)
      << "the engine and the music sound";
}

TEST_F(GameBinary, ItRunsInARealWindowUnderXvfb) {
  const auto xvfb = e2e::Which("xvfb-run");
  if (!xvfb) GTEST_SKIP() << "xvfb-run is not installed";
  const auto shot = dir.path() / "window.png";
  const Result r =
      e2e::Run(*xvfb,
               {"-a", "-s", "-screen 0 1280x720x24", binary.string(), "--data-dir", dir.path().string(), "--seconds",
                "3", "--screenshot", shot.string()},
               // The X server's GL and D-Bus client libraries keep allocations to
               // process exit, which the sanitizer build's leak check would count;
               // the game's own memory is checked by every other test.
               {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}}, 120);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("no display"), std::string::npos) << "it opened a window, not the headless fallback";
  const auto img = Picture(shot);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 1280);
}

TEST_F(GameBinary, ALevelInARealWindowIsNotPausedByTheWindowOpeningAndSecondsEndIt) {
  const auto xvfb = e2e::Which("xvfb-run");
  if (!xvfb) GTEST_SKIP() << "xvfb-run is not installed";
  const auto shot = dir.path() / "level.png";
  // Xvfb has no window manager: the new window is reported shown, hidden, shown.
  const Result r =
      e2e::Run(*xvfb,
               {"-a", "-s", "-screen 0 1280x720x24", binary.string(), "--data-dir", dir.path().string(), "--scene", "1",
                "--seconds", "4", "--screenshot", shot.string()},
               {{"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0"}}, 60);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto img = Picture(shot);
  ASSERT_TRUE(img);
  const Rgb sky = Mean(*img, 500, 120, 780, 200);
  EXPECT_GT(sky.b, 150) << "the sky is bright: no pause menu dims the level";
}

}  // namespace
