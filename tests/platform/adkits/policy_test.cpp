// The sandbox policy of --ads-sandbox: what it reads, and that every mistake
// in it names the file and the member instead of quietly falling back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/adkits/sandbox.h"
#include "platform/adkits/sandbox_policy.h"

using engine::adkits::FormatPolicy;
using engine::adkits::KitFormat;
using engine::adkits::KitNetwork;
using engine::adkits::SandboxPolicy;

// Feeds policy text or a file path to SandboxPolicy and checks the result, which carries either a
// policy or an error text. The tests go from defaults through a full document to refused ones,
// then read a file from disk. The last test hands parsed policies to Sandbox::Configure and draws
// loads from them, so it depends on the sandbox's shared state and puts that back at the end.
TEST(SandboxPolicy, WhatIsAbsentFillsAfterAFifthOfASecondAndCompletesAfterTwo) {
  // A network that is named but empty has to read the same as one left out altogether.
  for (const char* doc : {"{}", R"({"version": 1, "networks": {"ADMOB": {}}})"}) {
    const auto parsed = SandboxPolicy::Parse(doc, "p.json");
    ASSERT_TRUE(parsed.policy) << parsed.error;
    // The casts rely on three networks and three formats numbered from 0. One added later goes
    // unchecked until these bounds grow.
    for (int n = 0; n < 3; ++n)
      for (int f = 0; f < 3; ++f) {
        const FormatPolicy& p = parsed.policy->of(static_cast<KitNetwork>(n)).of(static_cast<KitFormat>(f));
        EXPECT_EQ(p.fill, FormatPolicy::Fill::Always);
        // Equal bounds make the default latency a fixed 0.2 s and not a range.
        EXPECT_DOUBLE_EQ(p.latencyMin, 0.2);
        EXPECT_DOUBLE_EQ(p.latencyMax, 0.2);
        EXPECT_EQ(p.show, FormatPolicy::Show::Complete);
        EXPECT_DOUBLE_EQ(p.watchSeconds, 2.0);
      }
    EXPECT_FALSE(parsed.policy->of(KitNetwork::Unity).offline);
  }
}

// Most values here differ from the defaults, so a member that is dropped or lands in the wrong
// place shows up: the banner's latency would read 0.2 instead of 1.5.
TEST(SandboxPolicy, ReadsEveryMemberWhereItBelongs) {
  const auto parsed = SandboxPolicy::Parse(R"({"version": 1, "seed": 7,
      "consent": {"required": true, "answer": "refuse"},
      "networks": {"APPLOVIN": {"offline": true, "interstitial": {"fill": "never"}},
                   "UNITY": {"rewarded": {"fill": 0.25, "latency": [0.1, 0.9], "show": "skip", "watchSeconds": 4}},
                   "ADMOB": {"banner": {"show": "fail", "latency": 1.5}}}})",
                                           "p.json");
  ASSERT_TRUE(parsed.policy) << parsed.error;
  const SandboxPolicy& p = *parsed.policy;
  EXPECT_EQ(p.seed, 7u);
  EXPECT_TRUE(p.consentRequired);
  EXPECT_FALSE(p.consentAgree);
  EXPECT_TRUE(p.of(KitNetwork::Applovin).offline);
  EXPECT_EQ(p.of(KitNetwork::Applovin).interstitial.fill, FormatPolicy::Fill::Never);
  EXPECT_EQ(p.of(KitNetwork::Applovin).rewarded.fill, FormatPolicy::Fill::Always) << "a sibling stays at its default";
  const FormatPolicy& r = p.of(KitNetwork::Unity).rewarded;
  // A number for fill selects Chance and is kept in `chance`, and a latency pair becomes minimum
  // and maximum in that order.
  EXPECT_EQ(r.fill, FormatPolicy::Fill::Chance);
  EXPECT_DOUBLE_EQ(r.chance, 0.25);
  EXPECT_DOUBLE_EQ(r.latencyMin, 0.1);
  EXPECT_DOUBLE_EQ(r.latencyMax, 0.9);
  EXPECT_EQ(r.show, FormatPolicy::Show::Skip);
  EXPECT_DOUBLE_EQ(r.watchSeconds, 4);
  EXPECT_EQ(p.of(KitNetwork::Admob).banner.show, FormatPolicy::Show::Fail);
  EXPECT_DOUBLE_EQ(p.of(KitNetwork::Admob).banner.latencyMin, 1.5);
}

TEST(SandboxPolicy, AMistakeNamesTheFileAndTheMember) {
  // Rows cover wrong types, values out of range and unknown names; network names are
  // case-sensitive, so "admob" is refused. A latency pair in falling order is blamed on the pair,
  // while a bad element is blamed by its index, as in latency[1].
  struct Case {
    const char* doc;
    const char* member;
  } cases[] = {
      {R"({"seed": "seven"})", "seed"},
      {R"({"seed": -1})", "seed"},
      {R"({"version": 2})", "version"},
      {R"({"consent": {"required": "yes"}})", "consent.required"},
      {R"({"consent": {"answer": "maybe"}})", "consent.answer"},
      {R"({"networks": []})", "networks"},
      {R"({"networks": {"admob": {}}})", "networks.admob"},
      {R"({"networks": {"ADMOB": {"offline": 1}}})", "networks.ADMOB.offline"},
      {R"({"networks": {"ADMOB": {"interstitial": {"fill": "sometimes"}}}})", "networks.ADMOB.interstitial.fill"},
      {R"({"networks": {"UNITY": {"rewarded": {"fill": 1.5}}}})", "networks.UNITY.rewarded.fill"},
      {R"({"networks": {"UNITY": {"banner": {"latency": "fast"}}}})", "networks.UNITY.banner.latency"},
      {R"({"networks": {"UNITY": {"banner": {"latency": [2, 1]}}}})", "networks.UNITY.banner.latency"},
      {R"({"networks": {"UNITY": {"banner": {"latency": [1, "x"]}}}})", "networks.UNITY.banner.latency[1]"},
      {R"({"networks": {"APPLOVIN": {"rewarded": {"show": true}}}})", "networks.APPLOVIN.rewarded.show"},
      {R"({"networks": {"APPLOVIN": {"rewarded": {"watchSeconds": -2}}}})", "networks.APPLOVIN.rewarded.watchSeconds"},
      {R"({"networks": {"APPLOVIN": {"native": {}}}})", "networks.APPLOVIN.native"},
      {R"({"network": {}})", "network"},
  };
  for (const Case& c : cases) {
    const auto parsed = SandboxPolicy::Parse(c.doc, "dir/policy.json");
    EXPECT_FALSE(parsed.policy) << c.doc;
    // rfind with position 0 returns 0 only when the text starts with the prefix. The colon after
    // the member makes the path exact: "networks: " does not match an error about
    // "networks.admob".
    EXPECT_EQ(parsed.error.rfind(std::string("dir/policy.json: ") + c.member + ": ", 0), 0u)
        << c.doc << " -> " << parsed.error;
  }
}

TEST(SandboxPolicy, TextThatIsNotJsonAndFilesThatCannotBeReadAreErrorsToo) {
  for (const char* text : {"", "{", "not json", "[1, 2"}) {
    const auto parsed = SandboxPolicy::Parse(text, "p.json");
    EXPECT_FALSE(parsed.policy) << text;
    // Broken JSON has no member to blame, so only the file name is required.
    EXPECT_EQ(parsed.error.rfind("p.json: ", 0), 0u) << parsed.error;
  }
  // A file that cannot be opened comes back as an ordinary error result, in the same form as a
  // parse error.
  const auto missing = SandboxPolicy::Load("/nonexistent/policy.json");
  EXPECT_FALSE(missing.policy);
  EXPECT_EQ(missing.error.rfind("/nonexistent/policy.json: ", 0), 0u);
}

TEST(SandboxPolicy, TheShippedExampleReads) {
  // The build has to define CRATE_ASSET_DIR as a string literal, since it is joined to the file
  // name at compile time.
  const auto parsed = SandboxPolicy::Load(CRATE_ASSET_DIR "/ads-sandbox.example.json");
  ASSERT_TRUE(parsed.policy) << parsed.error;
  // Never is not the default, so this value can only have come from the file.
  EXPECT_EQ(parsed.policy->of(KitNetwork::Applovin).interstitial.fill, FormatPolicy::Fill::Never);
}

TEST(SandboxPolicy, AProbabilityFillIsDrawnFromTheSeedSoARunRepeats) {
  using engine::adkits::Sandbox;
  auto draws = [](const char* doc) {
    auto parsed = SandboxPolicy::Parse(doc, "p.json");
    EXPECT_TRUE(parsed.policy) << parsed.error;
    // Configuring again restarts the draws from the seed, which lets a second call with the same
    // document repeat the first.
    Sandbox::Configure(*parsed.policy, true);
    std::string fills;
    // Each draw yields a fill and a latency; the fills are kept as a string of 400 digits so that
    // whole runs can be compared at once.
    double latency = 0;
    for (int i = 0; i < 400; ++i) {
      const auto d = Sandbox::DrawLoad(KitNetwork::Unity, KitFormat::Rewarded);
      fills += d.fill ? '1' : '0';
      latency = std::max(latency, d.latency);
      EXPECT_GE(d.latency, 0.1);
      EXPECT_LE(d.latency, 0.9);
    }
    // Another network's stream is its own: drawing from it changes nothing here.
    Sandbox::DrawLoad(KitNetwork::Admob, KitFormat::Rewarded);
    return fills;
  };
  const char* seven = R"({"seed": 7, "networks": {"UNITY": {"rewarded": {"fill": 0.3, "latency": [0.1, 0.9]}}}})";
  const char* eight = R"({"seed": 8, "networks": {"UNITY": {"rewarded": {"fill": 0.3, "latency": [0.1, 0.9]}}}})";
  const std::string a = draws(seven);
  // Repeats exactly, although the first call ended with an extra draw for AdMob.
  EXPECT_EQ(draws(seven), a);
  EXPECT_NE(draws(eight), a);
  const auto filled = std::count(a.begin(), a.end(), '1');
  // A chance of 0.3 over 400 draws averages 120 fills, and the bounds leave 40 on either side. The
  // seed is fixed, so the count does not vary from run to run.
  EXPECT_GT(filled, 80);
  EXPECT_LT(filled, 160);
  // The sandbox's settings are static and would otherwise carry over into whichever test runs next
  // in this process.
  Sandbox::Configure({}, false);
}
