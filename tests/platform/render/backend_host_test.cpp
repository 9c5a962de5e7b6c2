// Opening and closing the host: the no-display case the game falls back from,
// one host at a time, and the render hook it leaves behind.
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/system/application.h"
#include "tests/platform/render/backend_fixture.h"

namespace backendtest {
namespace {

using namespace engine;

class HostLifecycle : public HostFixture {};

TEST_F(HostLifecycle, NoDisplayIsReportedSoTheGameCanGoHeadless) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied because a later setenv may invalidate the pointer from getenv. After that, old only
  // tells whether the variable was set at all.
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  HostOptions windowed;
  windowed.audio = false;
  std::string error;
  EXPECT_FALSE(host.Open(windowed, &error));
  EXPECT_TRUE(host.noDisplay());
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);

  // Headless picks its own driver whatever the environment says.
  HostOptions headless = windowed;
  headless.headless = true;
  EXPECT_TRUE(host.Open(headless, &error)) << error;
  // The same host failed just before, so a successful Open must also clear the no-display state.
  EXPECT_FALSE(host.noDisplay());
  EXPECT_STREQ(host.rendererName(), "software");
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(HostLifecycle, OnlyOneHostAtATime) {
  OpenHost(64, 36);
  Host second;
  std::string error;
  HostOptions options;
  options.headless = true;
  options.audio = false;
  EXPECT_FALSE(second.Open(options, &error));
  EXPECT_FALSE(error.empty());
  // A refusal because another host is open must not look like a missing display, which is the case
  // the game answers by going headless.
  EXPECT_FALSE(second.noDisplay());
}

TEST_F(HostLifecycle, RenderHookChainsTheOneBeforeAndIsRemovedOnClose) {
  int earlier = 0;
  // This hook is in place before the host opens, so the host has to call it from its own. Three
  // frames must count 3, and one more after Close must count 4, which shows the earlier hook was
  // put back.
  Engine::hooks().render = [&] { ++earlier; };
  OpenHost(64, 36);
  StartCanvasScene();
  Frames(3);
  EXPECT_EQ(earlier, 3);
  host.Close();
  ASSERT_TRUE(Engine::hooks().render);
  Frames(1);
  EXPECT_EQ(earlier, 4);
  // The hook refers to a local variable, so it must go before the test returns.
  Engine::hooks().render = nullptr;
}

TEST_F(HostLifecycle, HeadlessRecordsLinksAndStepsFixedFrames) {
  // Starting from false shows that Open turns recording on and that Close restores the earlier
  // value.
  Application::SetRecordOnly(false);
  OpenHost(64, 36);
  EXPECT_TRUE(Application::recordOnly());
  EXPECT_DOUBLE_EQ(host.NextFrameSeconds(), 1.0 / 60);
  EXPECT_DOUBLE_EQ(host.NextFrameSeconds(), 1.0 / 60);
  host.Close();
  EXPECT_FALSE(Application::recordOnly());
  Application::SetRecordOnly(true);
}

}  // namespace
}  // namespace backendtest
