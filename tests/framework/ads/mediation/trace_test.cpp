// The ad event stream and the --ads-trace lines: one valid JSON object per
// line whatever the detail holds, the recent events kept in order and capped,
// and a trace file that only grows.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/ads/mediation/ad_events.h"
#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"

namespace {

using CorvaneGames::AdsManager::AdEvent;
using CorvaneGames::AdsManager::AdEvents;
using CorvaneGames::AdsManager::AdFormat;
using CorvaneGames::AdsManager::AdTraceWriter;

class Trace : public test::Headless {};

TEST_F(Trace, EveryLineIsOneJsonObjectWithTheFiveMembersWhateverTheDetailHolds) {
  const char* details[] = {"",
                           "plain",
                           "quote \" and backslash \\",
                           "line\nbreak\ttab\r",
                           "\x01\x1f control",
                           "ünïcödé",
                           "{\"not\":\"nested\"}"};
  for (const char* d : details) {
    // The time has four decimals on purpose: 12.3456 has to come out rounded to three, as 12.346.
    const AdEvent e{12.3456, "rewarded", "UNITY", "show-failed", d};
    const std::string line = AdEvents::ToJsonLine(e);
    // A raw newline from the detail would split the object over two lines, so it has to be
    // escaped.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto doc = nlohmann::json::parse(line);
    EXPECT_DOUBLE_EQ(doc.at("t").get<double>(), 12.346);
    EXPECT_EQ(doc.at("format"), "rewarded");
    EXPECT_EQ(doc.at("network"), "UNITY");
    EXPECT_EQ(doc.at("event"), "show-failed");
    // Parsing gives back the very text that went in, so the escaping loses nothing.
    EXPECT_EQ(doc.at("detail"), d);
    // rfind from position 0 can match only at the start of the line, which makes this a prefix
    // check.
    EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << "members in the documented order";
  }
}

TEST_F(Trace, RecentEventsAreKeptOldestFirstUpToTheirCapacity) {
  // Ten more than fit: details 0 to 9 are pushed out and 10 becomes the oldest.
  for (int i = 0; i < static_cast<int>(AdEvents::kRecentCapacity) + 10; ++i)
    AdEvents::Record(AdFormat::Banner, "ADMOB", "loaded", std::to_string(i));
  const auto all = AdEvents::Recent();
  ASSERT_EQ(all.size(), AdEvents::kRecentCapacity);
  EXPECT_EQ(all.front().detail, "10");
  EXPECT_EQ(all.back().detail, std::to_string(AdEvents::kRecentCapacity + 9));
  // A count picks the newest events but keeps them oldest first, so index 1 is the last one
  // recorded.
  const auto last = AdEvents::Recent(2);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[1].detail, all.back().detail);
  engine::ResetRun();
  EXPECT_TRUE(AdEvents::Recent().empty()) << "a fresh run starts without history";
}

TEST_F(Trace, TheWriterAppendsOneLinePerEventFromItsCreationOn) {
  test::TempDir dir;
  const auto file = dir.path() / "trace.jsonl";
  // The temporary stream closes at the end of this statement, so the line is in the file before
  // the writer opens it. It must still be there as lines[0].
  std::ofstream(file) << "{\"earlier\":true}\n";
  AdEvents::Record(AdFormat::Interstitial, "ADMOB", "loaded");  // before the writer: not written
  {
    // The inner scope ends the writer's life, and with it the recording, before the next event.
    AdTraceWriter writer(file.string());
    ASSERT_TRUE(writer.ok()) << writer.error();
    AdEvents::Record(AdFormat::Interstitial, "APPLOVIN", "show-request", "First");
    AdEvents::RecordNetwork("UNITY", "initialized");
  }
  AdEvents::Record(AdFormat::Interstitial, "ADMOB", "closed");  // after it: not written either
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"earlier\":true}");
  EXPECT_EQ(nlohmann::json::parse(lines[1]).at("network"), "APPLOVIN");
  // A network event belongs to no format, yet the member is still written, as an empty string.
  EXPECT_EQ(nlohmann::json::parse(lines[2]).at("format"), "");

  // The parent directory does not exist, so opening fails; the writer tells this through ok() and
  // an error that names the path, without throwing.
  AdTraceWriter nowhere((dir.path() / "missing" / "trace.jsonl").string());
  EXPECT_FALSE(nowhere.ok());
  EXPECT_NE(nowhere.error().find("missing"), std::string::npos);
}

}  // namespace
