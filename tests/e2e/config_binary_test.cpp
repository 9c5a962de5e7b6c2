// The real executable against a configuration server on 127.0.0.1: what a
// headless run leaves in the store when the server serves the example
// document, when it is gone, when it serves a web page, and when it is slow.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/run_game.h"
#include "tests/support/local_http.h"

namespace {

// Binary mode keeps PNG bytes intact. A missing file gives an empty string here, so it shows up
// later as a failed expectation in a test and not as an error at this point.
std::string Asset(const std::string& name) {
  std::ifstream in(std::filesystem::path(CRATE_ASSET_DIR) / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ConfigBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = e2e::GameBinary();
    ASSERT_FALSE(binary_.empty()) << "crate-hauler is not built";
    ASSERT_TRUE(http_.running());
    // The document links to its pictures on port 8000, while the test server has an address of its
    // own. Every such prefix is swapped for the server's base before serving; otherwise the game
    // would look for the icon and banner where this server is not listening.
    std::string doc = Asset("ads-config.example.json");
    const std::string from = "http://127.0.0.1:8000";
    for (size_t at = doc.find(from); at != std::string::npos; at = doc.find(from))
      doc.replace(at, from.size(), http_.Url(""));
    http_.Serve("/ads-config.example.json", {200, doc, "application/json"});
    http_.Serve("/promo/icon.png", {200, Asset("promo/icon.png"), "image/png"});
    http_.Serve("/promo/banner.png", {200, Asset("promo/banner.png"), "image/png"});
    http_.Serve("/portal", {200, "<!doctype html><html><body>Sign in to the network</body></html>", "text/html"});
  }

  // Every call in a test uses the same dir_, so a second run starts on the store the first one
  // left. `seconds` is handed to the game as text, while 120 is the wall-clock limit after which
  // Run kills the game and reports exit code -1.
  e2e::Result Game(const std::string& url, const std::string& seconds = "6") {
    return e2e::Run(binary_,
                    {"--data-dir", dir_.path().string(), "--headless", "--seconds", seconds, "--config-url", url}, {},
                    120);
  }
  // Gives nullopt when the store file, the table or the row is absent. A read-only open never
  // creates the file, so looking cannot itself leave a store behind. A key stored with empty text
  // still comes back as a value, which lets a test tell "empty" from "never written".
  std::optional<std::string> Stored(const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2((dir_.path() / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      }
      // Finalizing comes before closing because sqlite3_close refuses with SQLITE_BUSY while a
      // statement is open. If the prepare failed, st is still null and finalizing it does nothing.
      sqlite3_finalize(st);
    }
    // Runs after a failed open too, since SQLite normally hands back a handle even then and it has
    // to be released.
    sqlite3_close(db);
    return value;
  }

  // GoogleTest builds a new fixture for each test, so the store directory, the server and its hit
  // counts are not shared between tests.
  std::filesystem::path binary_;
  e2e::TempDir dir_;
  test::LocalHttp http_;
};

TEST_F(ConfigBinary, TheExampleIsStoredThenStaysInForceWhenTheServerIsGone) {
  const auto served = Game(http_.Url("/ads-config.example.json"));
  ASSERT_EQ(served.exitCode, 0) << served.err;
  EXPECT_NE(served.err.find("<color=green> [ Json Version ] Ad units loaded </color>"), std::string::npos)
      << served.err;
  EXPECT_NE(served.err.find("<color=orange> [ Json Version ] CrossPromote loaded New Version.</color>"),
            std::string::npos);
  EXPECT_NE(served.err.find("<color=green> Loaded Icon Image </color>"), std::string::npos) << served.err;
  EXPECT_NE(served.err.find("<color=green> Loaded Banner Image </color>"), std::string::npos) << served.err;
  EXPECT_EQ(Stored("Banner Fisrt"), "APPLOVIN");
  EXPECT_EQ(Stored("useTimeReward Ads server"), "True");
  EXPECT_EQ(Stored("Version Promote"), "3");
  // rfind with position 0 looks only at the start of the string, so 0 means "begins with". A
  // missing key becomes "", where rfind gives npos and the check fails.
  EXPECT_EQ(Stored("Icon Cross Promote").value_or("").rfind("iVBORw0KGgo", 0), 0u);  // Base64 of a PNG signature
  EXPECT_EQ(Stored("Banner Cross Promote").value_or("").rfind("iVBORw0KGgo", 0), 0u);
  // Kept whole, so that the check after the offline run compares the full picture text and not
  // just its first characters.
  const auto icon = Stored("Icon Cross Promote");

  http_.Stop();
  const auto offline = Game(http_.Url("/ads-config.example.json"));
  ASSERT_EQ(offline.exitCode, 0) << offline.err;
  EXPECT_NE(offline.err.find("<color=red> [ Json Server ] Error : </color>"), std::string::npos) << offline.err;
  EXPECT_EQ(Stored("Banner Fisrt"), "APPLOVIN");
  EXPECT_EQ(Stored("Version Promote"), "3");
  EXPECT_EQ(Stored("Icon Cross Promote"), icon);
}

TEST_F(ConfigBinary, AWebPageInsteadOfTheDocumentStoresNothing) {
  // The page is served with status 200, so the status cannot reveal that anything is wrong; the
  // run has to reject it by its content. The exit code is still 0: a bad document is logged, not
  // fatal.
  const auto r = Game(http_.Url("/portal"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("<color=red> [ Json Server ] Error : </color>"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Ad units loaded"), std::string::npos);
  // EXPECT_FALSE on an optional tests for presence, so even an empty string written under one of
  // these keys would fail.
  for (const char* key : {"Banner Fisrt", "TestAds server", "Version Promote", "Link MoreApps", "Icon Cross Promote"})
    EXPECT_FALSE(Stored(key)) << key;
}

TEST_F(ConfigBinary, AHeadlessRunWaitsForASlowServerBeforeItQuits) {
  std::string doc = R"({"Settings": {"HpkAdmob": {"HPK1": "slow but sure"}}})";
  // The answer is held back 1.5 seconds while the run is asked for only 0.1 seconds of game time.
  // The value can reach the store only if the game waits for the download after its own time is
  // up.
  http_.Serve("/slow.json", test::Reply(200, doc, "application/json").Delay(1.5));
  // A tenth of a second of game time passes in a few milliseconds of a headless run.
  const auto r = Game(http_.Url("/slow.json"), "0.1");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The document's HPK1 entry is stored under the key "HPK1 Ads", so the lookup uses that name.
  EXPECT_EQ(Stored("HPK1 Ads"), "slow but sure");
}

TEST_F(ConfigBinary, TheShippedSettingAsksForNothing) {
  // Calls Run directly because Game adds --config-url every time, and this test needs the setting
  // the game has without it.
  const auto r = e2e::Run(binary_, {"--data-dir", dir_.path().string(), "--headless", "--frames", "5"}, {}, 60);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("<color=red> [ Json Server ] Error : </color>no address to fetch"), std::string::npos) << r.err;
  EXPECT_EQ(http_.hits("/ads-config.example.json"), 0);
}

// The network library (with its TLS stack) is loaded only when a download is
// wanted: a start with the shipped setting never loads it, a start with an
// address loads it on the network thread and fetches the document.
TEST_F(ConfigBinary, TheNetworkLibraryIsLoadedOnlyWhenSomethingIsDownloaded) {
  // The cases run in order on one store and one server. The checks after the loop depend on that:
  // they look at the sum of both runs.
  struct Case {
    std::vector<std::string> extra;
    bool loads;
  } cases[] = {
      {{}, false},
      {{"--config-url", http_.Url("/ads-config.example.json")}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--data-dir", dir_.path().string(), "--headless", "--frames", "5"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // LD_DEBUG=files makes the glibc loader print each library it opens to stderr, which Run
    // collects in r.err.
    const auto r = e2e::Run(binary_, args, {{"LD_DEBUG", "files"}}, 60);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Printing the size names the failing case: 0 for the plain start, 2 for the one with an
    // address.
    EXPECT_EQ(r.err.find("file=libcurl.so") != std::string::npos, c.loads) << c.extra.size();
  }
  // One hit in total: none from the first run and a single fetch from the second.
  EXPECT_EQ(http_.hits("/ads-config.example.json"), 1);
  EXPECT_EQ(Stored("Banner Fisrt"), "APPLOVIN");
}

}  // namespace
