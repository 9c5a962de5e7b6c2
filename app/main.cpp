// crate-hauler: the game's executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "game/level/autopilot.h"
#include "game/scenes/game_scenes.h"
#include "platform/audio/mixer.h"
#include "platform/core/all.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/prefs.h"
#include "platform/system/backend/host.h"
#include "platform/ui/standard_hooks.h"

namespace {

// With no audio device the mixer's voices still move on at the game's pace, so
// sounds end and one-shots do not pile up; nobody listens, so nothing is mixed.
void PullAudio(double seconds) {
  auto& mixer = engine::Mixer::Get();
  mixer.Skip(static_cast<int>(seconds * mixer.sampleRate()));
}

void EnableAutopilot(bool quitAfterLevel) {
  Autopilot::enabled = true;
  Autopilot::quitAfterLevel = quitAfterLevel;
  Autopilot::report = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
}

}  // namespace

int main(int argc, char** argv) {
  const ParseResult parsed = ParseCommandLine(argc, argv);
  if (!parsed.ok) {
    std::fprintf(stderr, "crate-hauler: %s\n%s\n", parsed.error.c_str(), UsageLine());
    return 2;
  }
  CommandLine options = parsed.options;
  if (options.help) {
    std::printf("%s\n\n%s", UsageLine(), HelpText());
    return 0;
  }

  engine::Prefs::Open(engine::ResolveDataDir(options.dataDir));
  RegisterGameScenes();
  const int first = options.scene.value_or(0);
  if (!engine::SceneManager::IsRegistered(first)) {
    std::fprintf(stderr, "crate-hauler: there is no scene %d\n%s\n", first, UsageLine());
    engine::Prefs::Close();
    return 2;
  }
  engine::InstallStandardHooks();

  engine::HostOptions hostOptions;
  hostOptions.headless = options.headless;
  hostOptions.width = options.windowWidth;
  hostOptions.height = options.windowHeight;
  hostOptions.drawHeadlessFrames = false;  // a headless run draws only its screenshot
  engine::Host host;
  std::string error;
  if (!host.Open(hostOptions, &error)) {
    if (!host.noDisplay()) {
      std::fprintf(stderr, "crate-hauler: %s\n", error.c_str());
      engine::Prefs::Close();
      return 1;
    }
    std::fprintf(stderr, "crate-hauler: no display (%s); running the autopilot demo headless instead\n", error.c_str());
    hostOptions.headless = true;
    options.autopilot = true;
    if (!host.Open(hostOptions, &error)) {
      std::fprintf(stderr, "crate-hauler: %s\n", error.c_str());
      engine::Prefs::Close();
      return 1;
    }
  }
  if (options.autopilot) EnableAutopilot(options.scene.has_value() && first != 0);
  Autopilot::fullGas = options.autopilotGas;
  if (!host.audioOpen()) engine::Mixer::Get().SetSampleRate(engine::Mixer::kMinSampleRate);

  BeginRun();
  engine::Engine::Start(first);
  for (long long frame = 0;; ++frame) {
    if (options.frames && frame >= *options.frames) break;
    // Unscaled: a run that sits in the pause menu still ends on time.
    if (options.seconds && engine::Time::unscaledTime() >= *options.seconds) break;
    if (!host.RunFrame()) break;
    if (!host.audioOpen()) PullAudio(engine::Time::unscaledDeltaTime);
  }
  int status = 0;
  if (options.screenshot && !host.SaveScreenshot(*options.screenshot, &error)) {
    std::fprintf(stderr, "crate-hauler: screenshot not written: %s\n", error.c_str());
    status = 1;
  }

  engine::Engine::Shutdown();
  host.Close();
  engine::Prefs::Close();
  return status;
}
