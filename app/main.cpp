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
#include "platform/ui/standard_hooks.h"

namespace {

// With no audio device the mixer is still pulled at the game's pace, so sounds
// end and one-shots do not pile up.
void PullAudio(double seconds) {
  static std::vector<float> scratch;
  auto& mixer = engine::Mixer::Get();
  const int frames = static_cast<int>(seconds * mixer.sampleRate());
  scratch.resize(static_cast<size_t>(frames) * 2);
  mixer.Render(scratch.data(), frames);
}

}  // namespace

int main(int argc, char** argv) {
  const ParseResult parsed = ParseCommandLine(argc, argv);
  if (!parsed.ok) {
    std::fprintf(stderr, "crate-hauler: %s\n%s\n", parsed.error.c_str(), UsageLine());
    return 2;
  }
  const CommandLine& options = parsed.options;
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
  if (options.autopilot) {
    Autopilot::enabled = true;
    Autopilot::quitAfterLevel = options.scene.has_value() && first != 0;
    Autopilot::report = [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    };
  }
  BeginRun();
  engine::Engine::Start(first);

  constexpr double kFrame = 1.0 / 60.0;
  for (long long frame = 0; !engine::Engine::quitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && engine::Time::timeAsDouble() >= *options.seconds) break;
    engine::Engine::Frame(kFrame);
    PullAudio(kFrame);
  }

  engine::Engine::Shutdown();
  engine::Prefs::Close();
  return 0;
}
