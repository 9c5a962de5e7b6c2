// The real executable with the ad sandbox: a configuration that orders the
// interstitials APPLOVIN, ADMOB, UNITY, a policy in which APPLOVIN never
// fills, and the trace of what happened at every loading overlay; and the
// command line's refusals of a bad policy or trace file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/run_game.h"
#include "tests/support/local_http.h"

namespace {

// A file that cannot be opened yields an empty string, which the replacements in the first test
// then report as a missing text.
std::string Asset(const std::string& name) {
  std::ifstream in(std::filesystem::path(CRATE_ASSET_DIR) / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Finds a string member by plain search instead of parsing: in {"event":"shown"} the key event
// gives shown. The tag includes the opening quote of the value, so numbers are not matched, and an
// absent key gives an empty string.
std::string Member(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\":\"";
  const auto at = line.find(tag);
  if (at == std::string::npos) return {};
  const auto end = line.find('"', at + tag.size());
  return line.substr(at + tag.size(), end - at - tag.size());
}

class AdsBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    binary = e2e::GameBinary();
    // A fatal failure in SetUp keeps the test body from running, so no test tries to start an
    // empty path.
    ASSERT_FALSE(binary.empty()) << "crate-hauler is not built";
  }
  e2e::Result Game(std::vector<std::string> args, double timeout = 240) {
    // Puts the data directory first, inside this test's own temporary directory, so progress saved
    // by one test cannot reach another.
    args.insert(args.begin(), {"--data-dir", dir.path().string()});
    return e2e::Run(binary, args, {}, timeout);
  }
  std::filesystem::path binary;
  e2e::TempDir dir;
};

// Serves an edited copy of the example configuration from a local server, lets the autopilot play,
// and checks the trace file afterwards.
TEST_F(AdsBinary, EveryOverlayAfterALevelTriesApplovinThenShowsAdmob) {
  test::LocalHttp http;
  ASSERT_TRUE(http.running());
  std::string doc = Asset("ads-config.example.json");
  auto replace = [&doc](const std::string& from, const std::string& to) {
    const auto at = doc.find(from);
    // Fails when the example's wording has changed; otherwise the game would run with the unedited
    // order and the trace would mislead.
    ASSERT_NE(at, std::string::npos) << from;
    doc.replace(at, from.size(), to);
  };
  replace(R"("Interstitial": {"First": "ADMOB", "Backup1": "UNITY", "Backup2": "APPLOVIN"})",
          R"("Interstitial": {"First": "APPLOVIN", "Backup1": "ADMOB", "Backup2": "UNITY"})");
  replace(R"("UseTime": {"Banner": true, "Interstitial": true)",
          R"("UseTime": {"Banner": true, "Interstitial": false)");
  http.Serve("/config.json", {200, doc, "application/json"});
  const auto policy = dir.path() / "policy.json";
  Write(policy, R"({"version": 1, "seed": 7, "networks": {"APPLOVIN": {"interstitial": {"fill": "never"}}}})");
  const auto trace = dir.path() / "trace.jsonl";

  const e2e::Result r = Game({"--headless", "--autopilot", "--ads-sandbox", policy.string(), "--ads-trace",
                              trace.string(), "--config-url", http.Url("/config.json"), "--seconds", "200"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Reaching level 2 shows that an ad closing lets play continue.
  EXPECT_NE(r.out.find("\"level\":2"), std::string::npos) << "it played on to the next level:\n" << r.out;

  std::ifstream in(trace);
  // Load events are left out because they may fall between the steps of a show; what remains is
  // the show sequence, as "event network".
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (Member(line, "format") == "interstitial" && Member(line, "event") != "load-request" &&
        Member(line, "event") != "loaded" && Member(line, "event") != "load-failed")
      lines.push_back(Member(line, "event") + " " + Member(line, "network"));
  // Every order that got an ad on the screen went this way.
  const std::vector<std::string> expected{"show-request APPLOVIN", "show-failed APPLOVIN", "show-request ADMOB",
                                          "shown ADMOB", "closed ADMOB"};
  int shown = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "shown ADMOB") continue;
    ++shown;
    // The window checked is three entries before the shown one and one after it; these bounds keep
    // its iterators inside the list.
    ASSERT_GE(i, 3u);
    ASSERT_LT(i + 1, lines.size());
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + static_cast<long>(i) - 3, lines.begin() + static_cast<long>(i) + 2),
        expected);
  }
  EXPECT_GE(shown, 2) << "one per overlay after a level";
  // The loop above looks only around ADMOB shows, so this catches an APPLOVIN ad shown anywhere
  // else in the run.
  for (const auto& l : lines) EXPECT_EQ(l.find("shown APPLOVIN"), std::string::npos);
}

// Each case must end with exit code 2 and an error naming its cause, so an ordinary failure with
// another code does not pass.
TEST_F(AdsBinary, ABadPolicyOrTraceFileStopsTheRunBeforeItStarts) {
  const auto bad = dir.path() / "bad.json";
  // A string stands where a number belongs; the message must give the file and the full path to
  // the member, so a user can find it.
  Write(bad, R"({"networks": {"UNITY": {"rewarded": {"watchSeconds": "long"}}}})");
  const e2e::Result wrong = Game({"--headless", "--frames", "5", "--ads-sandbox", bad.string()});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find(bad.string() + ": networks.UNITY.rewarded.watchSeconds: "), std::string::npos) << wrong.err;

  // A policy file that does not exist is refused instead of falling back to defaults.
  const e2e::Result missing =
      Game({"--headless", "--frames", "5", "--ads-sandbox", (dir.path() / "none.json").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("none.json"), std::string::npos) << missing.err;

  // The parent directories do not exist, so the trace cannot be created there, and the message
  // must name the option.
  const e2e::Result trace =
      Game({"--headless", "--frames", "5", "--ads-trace", (dir.path() / "no/such/dir/t").string()});
  EXPECT_EQ(trace.exitCode, 2);
  EXPECT_NE(trace.err.find("--ads-trace"), std::string::npos) << trace.err;
}

}  // namespace
