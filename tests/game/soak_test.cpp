// The autopilot plays level after level for a long stretch of game time with
// the ad sandbox and a configuration served from here, in one process and on a
// store file, as a player leaving the game on for an afternoon would. What
// must hold at the end: the store file passes SQLite's own check, every
// interstitial order ended in one view or in a used-up order, and every view
// used up one loaded ad of its network. Resident memory is sampled and printed (a figure, not a test).
// CRATE_SOAK_SECONDS sets the game time (3600 for the full hour); the short
// default keeps make test quick.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/ads/config/ads_settings.h"
#include "framework/ads/mediation/ad_events.h"
#include "game/level/ad_pause.h"
#include "game/level/autopilot.h"
#include "game/scenes/ads_objects.h"
#include "platform/adkits/kit_worker.h"
#include "platform/adkits/sandbox.h"
#include "platform/net/web_request.h"
#include "platform/prefs/prefs.h"
#include "tests/game/game_fixture.h"
#include "tests/support/local_http.h"
#include "tests/support/temp_dir.h"

namespace {

namespace Ev = CorvaneGames::AdsManager::AdEventName;

double SoakSeconds() {
  const char* v = std::getenv("CRATE_SOAK_SECONDS");
  const double s = v ? std::atof(v) : 0;
  return s > 0 ? s : 240;
}

// This process's resident memory in KiB.
long ResidentKiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

std::vector<std::string> IntegrityCheck(const std::string& file) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    out.push_back(std::string("cannot open: ") + sqlite3_errmsg(db));
  } else {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(CRATE_ASSET_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Soak : public test::GameRun {
 protected:
  void TearDown() override {
    SetConfigUrl("");
    engine::WebRequest::ShutdownNetwork();
    GameRun::TearDown();
    engine::adkits::Sandbox::Configure({}, false);
    engine::Prefs::UseMemory();
  }
};

TEST_F(Soak, TheAutopilotPlaysOnWithAdsAndTheStoreAndTheAdOrdersHold) {
  const double seconds = SoakSeconds();
  test::TempDir dir;
  ASSERT_TRUE(engine::Prefs::Open(dir.path()));
  test::LocalHttp server;
  std::string doc = ReadAsset("ads-config.example.json");
  for (auto at = doc.find("http://127.0.0.1:8000"); at != std::string::npos; at = doc.find("http://127.0.0.1:8000"))
    doc.replace(at, 21, server.Url(""));
  server.Serve("/ads-config.json", test::Reply(200, doc, "application/json"));
  server.Serve("/promo/icon.png", test::Reply(200, ReadAsset("promo/icon.png"), "image/png"));
  server.Serve("/promo/banner.png", test::Reply(200, ReadAsset("promo/banner.png"), "image/png"));
  SetConfigUrl(server.Url("/ads-config.json"));

  auto parsed = engine::adkits::SandboxPolicy::Parse(
      R"({"version": 1, "seed": 11, "networks": {
            "ADMOB": {"interstitial": {"fill": 0.7, "latency": [0.1, 1.5]}},
            "APPLOVIN": {"interstitial": {"fill": 0.5, "latency": [0.1, 2]},
                         "banner": {"fill": "never"}},
            "UNITY": {"interstitial": {"show": "fail"}}}})",
      "soak policy");
  ASSERT_TRUE(parsed.policy) << parsed.error;
  engine::adkits::Sandbox::Configure(*parsed.policy, true);
  engine::adkits::Sandbox::Install();
  AdPause::Install();

  // Per network: whether a loaded interstitial is waiting. A view needs one,
  // and uses it up.
  std::map<std::string, bool> waiting;
  int orders = 0, loads = 0, shown = 0, closed = 0, exhausted = 0, shownUnloaded = 0;
  const uint64_t token = CorvaneGames::AdsManager::AdEvents::Subscribe([&](const CorvaneGames::AdsManager::AdEvent& e) {
    if (e.format != "interstitial") return;
    if (e.event == Ev::kLoaded) {
      ++loads;
      waiting[e.network] = true;
    } else if (e.event == Ev::kLoadFailed) {
      waiting[e.network] = false;
    } else if (e.event == Ev::kShowRequest && e.detail.rfind("First", 0) == 0) {
      ++orders;
    } else if (e.event == Ev::kShown) {
      ++shown;
      if (!waiting[e.network]) ++shownUnloaded;
      waiting[e.network] = false;
    } else if (e.event == Ev::kClosed) {
      ++closed;
    } else if (e.event == Ev::kOrderExhausted) {
      ++exhausted;
    }
  });

  EnableAutopilot(false);
  Autopilot::quitAtMenu = false;  // back at the menu it presses play again
  StartGame(0);
  std::vector<long> samples;  // one a minute of game time
  double nextSample = 0;
  // Once every level is open the menu's play button has nothing new to offer:
  // a player who stays on the menu that long picks the next level in turn.
  int levelFiles = 0;
  for (const auto& f : std::filesystem::directory_iterator(std::string(CRATE_ASSET_DIR) + "/levels"))
    levelFiles += f.path().extension() == ".json" ? 1 : 0;
  ASSERT_GT(levelFiles, 0);
  int nextLevel = 1;
  double menuSince = -1;
  while (engine::Time::unscaledTime() < seconds) {
    engine::Engine::Frame(test::kFrame);
    if (engine::SceneManager::GetActiveScene().buildIndex == 0) {
      if (menuSince < 0) menuSince = engine::Time::unscaledTime();
      if (engine::Time::unscaledTime() - menuSince > 20) {
        engine::SceneManager::LoadScene(nextLevel);
        nextLevel = nextLevel % levelFiles + 1;
        menuSince = -1;
      }
    } else {
      menuSince = -1;
    }
    // The kits finish what is due before the next frame, as they would have
    // in the real time a frame takes.
    engine::adkits::KitWorker::WaitAllIdle(5);
    if (engine::Time::unscaledTime() >= nextSample) {
      samples.push_back(ResidentKiB());
      nextSample += 60;
    }
    if (AdsSettings::LoadingInProgress()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  CorvaneGames::AdsManager::AdEvents::Unsubscribe(token);
  engine::Engine::Shutdown();
  engine::WebRequest::ShutdownNetwork();
  engine::Prefs::Close();

  std::set<int> levels;
  for (const std::string& line : reports)
    if (auto level = test::JsonNumber(line, "level")) levels.insert(static_cast<int>(*level));
  EXPECT_GE(reports.size(), 2u) << "it played on";
  EXPECT_EQ(IntegrityCheck((dir.path() / "prefs.sqlite3").string()), std::vector<std::string>{"ok"});
  EXPECT_GT(orders, 0);
  EXPECT_EQ(shown + exhausted, orders);
  EXPECT_EQ(closed, shown);
  EXPECT_EQ(shownUnloaded, 0);
  EXPECT_LE(shown, loads);

  // The first and the last ten minutes (or sixths, for a shorter run).
  const size_t window = std::max<size_t>(1, std::min<size_t>(10, samples.size() / 6));
  auto mean = [&](size_t from) {
    long sum = 0;
    for (size_t i = from; i < from + window; ++i) sum += samples[i];
    return sum / static_cast<long>(window);
  };
  ASSERT_FALSE(samples.empty());
  std::printf(
      "soak: %.0f s of game time, %zu levels played (%zu distinct), %d interstitial orders: %d shown, %d used up, "
      "%d ads loaded; resident memory %ld KiB in the first %zu min, %ld KiB in the last %zu min\n",
      seconds, reports.size(), levels.size(), orders, shown, exhausted, loads, mean(0), window,
      mean(samples.size() - window), window);
  std::printf("soak: resident memory each minute, MiB:");
  for (long kib : samples) std::printf(" %.1f", static_cast<double>(kib) / 1024);
  std::printf("\n");
}

}  // namespace
