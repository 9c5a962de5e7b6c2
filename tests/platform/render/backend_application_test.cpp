// Application services: which links may open and how they are launched, the
// platform, and pause from focus and minimise.
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/system/application.h"
#include "platform/system/detached_process.h"
#include "platform/system/frame_clock.h"
#include "tests/platform/render/backend_fixture.h"

namespace backendtest {
namespace {

using namespace engine;

// Record-only mode and the opener command are static state of Application that outlives a test, so
// TearDown puts both back. A test may then launch real programs without the next one doing so too.
class ApplicationServices : public test::Headless {
 protected:
  void TearDown() override {
    Application::SetRecordOnly(true);
    Application::SetUrlOpener("xdg-open");
    Headless::TearDown();
  }
};

struct UrlCase {
  const char* url;
  bool openable;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its link; without
// it the struct would be printed as raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.url; }

class UrlRules : public ApplicationServices, public ::testing::WithParamInterface<UrlCase> {};

// Record-only mode keeps an accepted link in openedUrls instead of starting a browser. A refused
// link must leave that list empty and log exactly one warning.
TEST_P(UrlRules, OnlyWebAndStoreLinksOpen) {
  const UrlCase& c = GetParam();
  Application::SetRecordOnly(true);
  LogCapture log;
  EXPECT_EQ(Application::OpenURL(c.url), c.openable) << c.url;
  if (c.openable) {
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{c.url});
  } else {
    EXPECT_TRUE(Application::openedUrls().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    // One row holds a line break inside its link, and quoting that link must not split the warning
    // in two.
    EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, UrlRules,
    ::testing::Values(UrlCase{"https://play.google.com/store/apps/details?id=com.corvanegames.cratehauler", true},
                      UrlCase{"http://example.com/privacy", true}, UrlCase{"HTTPS://EXAMPLE.COM", true},
                      UrlCase{"market://details?id=com.corvanegames.cratehauler", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(document.cookie)", false},
                      UrlCase{"JavaScript://%0aalert(1)", false}, UrlCase{"intent://scan/#Intent;end", false},
                      UrlCase{"ftp://example.com/file", false}, UrlCase{"https://", false}, UrlCase{"", false},
                      UrlCase{"market:details", false}, UrlCase{"https://example.com/a b", false},
                      UrlCase{"https://example.com/\n--help", false}, UrlCase{" https://example.com", false},
                      UrlCase{"-https://example.com", false}));

TEST_F(ApplicationServices, LinkReachesTheOpenerAsOneArgumentWithoutAShell) {
  TempDir dir;
  const auto out = dir.path() / "argv";
  const auto opener = dir.path() / "opener";
  {
    std::ofstream script(opener);
    // The script's printf repeats its format for each argument, so one argument gives "1|url|" and
    // a split into two would give "2|a|b|". Writing to a .part file and renaming it means the loop
    // below never reads half a result.
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".part' && mv '" << out.string()
           << ".part' '" << out.string() << "'\n";
  }
  // A file made by ofstream is not executable, so without this the opener could not be started.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  Application::SetRecordOnly(false);
  Application::SetUrlOpener(opener.string());
  // Shell syntax that would run something if a shell ever saw it.
  const std::string url = "https://example.com/?a=$(touch${IFS}pwned)&b=`id`;c='|'";
  ASSERT_TRUE(Application::OpenURL(url));

  std::string got;
  // The opener runs as a separate process, so its result is polled for, at most 200 times 10 ms or
  // about two seconds. A file that is not there yet reads as an empty string.
  for (int i = 0; i < 200 && got.empty(); ++i) {
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    got = ss.str();
    if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(got, "1|" + url + "|");
  // The touch in the link names a relative path, so a shell would create the file in its working
  // directory; both likely places are checked.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(ApplicationServices, MissingOpenerIsAWarningNotACrash) {
  Application::SetRecordOnly(false);
  Application::SetUrlOpener("/nonexistent/xdg-open");
  LogCapture log;
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(log.ContainsText("could not start"));
  // A launch that failed is not listed as opened.
  EXPECT_TRUE(Application::openedUrls().empty());
}

TEST_F(ApplicationServices, PlatformAndIdentifier) {
  EXPECT_EQ(Application::identifier, "com.corvanegames.cratehauler");
  EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
  Application::SetPlatform(RuntimePlatform::Android);
  EXPECT_TRUE(Application::isMobilePlatform());
  // A fresh run drops the platform override, so the Android setting does not carry over.
  ResetRun();
  EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
}

// Keeps each pause message in order, so a test sees repeated messages as well as wrong values.
struct PauseProbe : Component {
  std::vector<bool> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

TEST_F(ApplicationServices, PausedWhileUnfocusedOrMinimised) {
  PauseProbe* probe = nullptr;
  StartScene([&] { probe = GameObject::Create("Probe")->AddComponent<PauseProbe>(); });
  EXPECT_TRUE(Application::isFocused());
  Application::SetFocused(true);  // no change, no message
  // Minimising pauses and sends true. Losing focus while already paused sends nothing, and
  // restoring the window sends nothing either because focus is still missing, so a single true has
  // been seen by the check below. Only the return of focus sends false.
  Application::SetMinimized(true);
  Application::SetFocused(false);
  Application::SetMinimized(false);
  EXPECT_EQ(probe->seen, std::vector<bool>{true});
  Application::SetFocused(true);
  EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
}

// The shell characters must come back unchanged, which shows the arguments reach the program
// directly.
TEST(HelperPrograms, RunWithoutAShellAndReportFailure) {
  EXPECT_EQ(RunAndCapture("printf", {"%s|%s", "a b;$(id)", "`c`"}), "a b;$(id)|`c`");
  // The third argument caps the output: ten characters are printed and the first four are kept.
  EXPECT_EQ(RunAndCapture("printf", {"0123456789"}, 4), "0123");
  // A program that exits with a failure code and one that cannot be started both give nullopt.
  EXPECT_EQ(RunAndCapture("false", {}), std::nullopt);
  EXPECT_EQ(RunAndCapture("/nonexistent/program", {}), std::nullopt);
  std::string error;
  EXPECT_FALSE(SpawnDetached("/nonexistent/program", {}, &error));
  EXPECT_FALSE(error.empty());
}

// Both clocks read the variable now and add their sleeps to slept, so no real time passes and each
// step is exact.
TEST(FrameClock, HeadlessStepsAreFixedAndWindowStepsFollowTheClock) {
  double now = 10;
  double slept = 0;
  FrameClock fixed(
      true, [&] { return now; }, [&](double s) { slept += s; });
  EXPECT_DOUBLE_EQ(fixed.NextFrame(), 1.0 / 60);
  // Five seconds go by, yet the fixed clock still steps 1/60 and its LimitTo does not sleep.
  now += 5;
  EXPECT_DOUBLE_EQ(fixed.NextFrame(), 1.0 / 60);
  fixed.LimitTo(1.0 / 60);
  EXPECT_EQ(slept, 0);

  FrameClock real(
      false, [&] { return now; }, [&](double s) { slept += s; });
  // The first frame has no earlier one to measure from, so it counts as 1/60 second.
  EXPECT_DOUBLE_EQ(real.NextFrame(), 1.0 / 60);
  now += 0.025;
  EXPECT_NEAR(real.NextFrame(), 0.025, 1e-9);
  now += 3;  // a stall
  EXPECT_DOUBLE_EQ(real.NextFrame(), FrameClock::kMaxFrameSeconds);
  // The frame has used 4 ms of its 16.67 ms, so LimitTo sleeps the remaining 12.67 ms. The total
  // in slept was still zero until here.
  now += 0.004;
  real.LimitTo(1.0 / 60);
  EXPECT_NEAR(slept, 1.0 / 60 - 0.004, 1e-9);
}

}  // namespace
}  // namespace backendtest
