// crate-hauler: the game's executable.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "framework/ads/config/ads_settings.h"
#include "framework/ads/mediation/ad_events.h"
#include "game/art/art_disk_cache.h"
#include "game/content/content.h"
#include "game/level/ad_pause.h"
#include "game/level/autopilot.h"
#include "game/scenes/ad_inspector.h"
#include "game/scenes/ads_objects.h"
#include "game/scenes/game_scenes.h"
#include "platform/adkits/sandbox.h"
#include "platform/audio/mixer.h"
#include "platform/core/all.h"
#include "platform/net/web_request.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/prefs.h"
#include "platform/system/backend/host.h"
#include "platform/system/side_thread.h"
#include "platform/ui/standard_hooks.h"

namespace {

// With no audio device the mixer's voices still move on at the game's pace, so
// sounds end and one-shots do not pile up; nobody listens, so nothing is mixed.
void PullAudio(double seconds) {
  auto& mixer = engine::Mixer::Get();
  mixer.Skip(static_cast<int>(seconds * mixer.sampleRate()));
}

// Under the leak checker the process takes itself down piece by piece, so
// that whatever is not freed shows.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kFreeAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kFreeAtExit = true;
#else
constexpr bool kFreeAtExit = false;
#endif
#else
constexpr bool kFreeAtExit = false;
#endif

// Leaves once everything that must reach a file has: the store is closed (its
// WAL folded back into the file) and the trace written. What is left is
// memory (the pictures, the caches, the libraries' own state), which the OS
// takes back whole faster than the static destructors hand it back a piece at
// a time.
[[noreturn]] void LeaveNow(int status) {
  std::fflush(nullptr);
  _exit(status);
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

  // A policy that says something other than what was meant is worse than
  // none: the run stops before it starts.
  engine::adkits::SandboxPolicy adsPolicy;
  if (options.adsSandbox) {
    auto parsed = engine::adkits::SandboxPolicy::Load(*options.adsSandbox);
    if (!parsed.policy) {
      std::fprintf(stderr, "crate-hauler: --ads-sandbox %s\n", parsed.error.c_str());
      return 2;
    }
    adsPolicy = *parsed.policy;
  }
  std::unique_ptr<CorvaneGames::AdsManager::AdTraceWriter> adsTrace;
  if (options.adsTrace) {
    adsTrace = std::make_unique<CorvaneGames::AdsManager::AdTraceWriter>(*options.adsTrace);
    if (!adsTrace->ok()) {
      std::fprintf(stderr, "crate-hauler: --ads-trace cannot be written: %s\n", adsTrace->error().c_str());
      return 2;
    }
  }

  // Pictures and sounds made on an earlier run are read back, not made again;
  // those the last start read are read ahead while the store and the window
  // open. The list is the menu's: a start into a level neither reads it ahead
  // nor replaces it.
  ArtDiskCache::Enable(DefaultArtCacheDir());
  const bool intoMenu = options.scene.value_or(0) == 0;
  if (intoMenu) ArtDiskCache::ReadAheadForStart();
  // The store opens and the content file is read beside the window: none of
  // them needs another, and nothing reads a stored value or the content
  // before the window is open (the scenes are registered once they are in).
  engine::SideThread beside([&options] {
    engine::Prefs::Open(engine::ResolveDataDir(options.dataDir));
    Content();
  });
  if (options.configUrl) SetConfigUrl(*options.configUrl);
  const int first = options.scene.value_or(0);
  // A scene asked for by number is checked before a window opens for it; the
  // menu, the default, is always there.
  if (options.scene) {
    beside.Join();
    RegisterGameScenes();
    if (!engine::SceneManager::IsRegistered(first)) {
      std::fprintf(stderr, "crate-hauler: there is no scene %d\n%s\n", first, UsageLine());
      engine::Prefs::Close();
      return 2;
    }
  }
  engine::InstallStandardHooks();

  engine::HostOptions hostOptions;
  hostOptions.headless = options.headless;
  hostOptions.width = options.windowWidth;
  hostOptions.height = options.windowHeight;
  hostOptions.drawHeadlessFrames = false;  // a headless run draws only its screenshot
  engine::Host host;
  std::string error;
  const bool opened = host.Open(hostOptions, &error);
  beside.Join();
  if (!options.scene) RegisterGameScenes();
  if (!opened) {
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
  engine::adkits::Sandbox::Configure(adsPolicy, hostOptions.headless);
  engine::adkits::Sandbox::Install();
  AdPause::Install();
  if (options.autopilot) EnableAutopilot(options.scene.has_value() && first != 0);
  Autopilot::fullGas = options.autopilotGas;
  if (!host.audioOpen()) engine::Mixer::Get().SetSampleRate(engine::Mixer::kMinSampleRate);

  BeginRun();
  engine::Engine::Start(first);
  AdInspector::Ensure();  // F9 opens it on any screen
  if (options.inspector) AdInspector::Show(true);
  for (long long frame = 0;; ++frame) {
    // Unscaled: a run that sits in the pause menu (or under an ad) still ends on time.
    const bool timeUp = (options.frames && frame >= *options.frames) ||
                        (options.seconds && engine::Time::unscaledTime() >= *options.seconds);
    if (timeUp) {
      // A headless run leaves in the store what the configuration's server
      // served: it waits (on the network's wall-clock timeouts) for loading to end.
      // It sleeps only while a download is on the wire; an answer already back
      // (or a refusal without a transfer) is taken in by the next frame at once.
      if (!hostOptions.headless || !AdsSettings::LoadingInProgress()) break;
      host.Finishing();
      if (engine::WebRequest::pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!host.RunFrame()) break;
    if (frame == 0) ArtDiskCache::EndStart();  // the menu is up: what it read is the next start's list
    if (!host.audioOpen()) PullAudio(engine::Time::unscaledDeltaTime);
  }
  ArtDiskCache::DropStart();  // a run that ended before its first frame leaves the last list
  int status = 0;
  if (options.screenshot && !host.SaveScreenshot(*options.screenshot, &error)) {
    std::fprintf(stderr, "crate-hauler: screenshot not written: %s\n", error.c_str());
    status = 1;
  }

  engine::Engine::Shutdown();
  engine::WebRequest::ShutdownNetwork();
  host.Close();
  engine::Prefs::Close();
  adsTrace.reset();
  if (!kFreeAtExit) LeaveNow(status);
  return status;
}
