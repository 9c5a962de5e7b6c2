// crate-hauler: the game's executable.
#include <cstdio>

#include "app/command_line.h"
#include "game/scenes/game_scenes.h"
#include "platform/core/all.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/prefs.h"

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
  BeginRun();
  engine::Engine::Start(first);

  constexpr double kFrame = 1.0 / 60.0;
  for (long long frame = 0; !engine::Engine::quitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    if (options.seconds && engine::Time::timeAsDouble() >= *options.seconds) break;
    engine::Engine::Frame(kFrame);
  }

  engine::Engine::Shutdown();
  engine::Prefs::Close();
  return 0;
}
