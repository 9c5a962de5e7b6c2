/*
 * Keeps the process-wide application state: platform, focus, minimizing, the derived pause, and
 * the links opened. Focus and minimize changes are stored first and then folded into one pause
 * flag, which reaches the engine only when it flips. Links pass a check, are handed to an external
 * program unless record-only is on, and are then listed.
 */
#include "platform/system/application.h"

#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/url_check.h"
#include "platform/system/detached_process.h"

namespace engine {
namespace {

struct State {
  RuntimePlatform platform = RuntimePlatform::Desktop;
  bool focused = true;
  bool minimized = false;
  bool paused = false;  // what the components were last told
  bool recordOnly = true;
  std::string opener = "xdg-open";
  std::vector<std::string> opened;
};

State& S() {
  // Built on first use, so it is ready even for code that runs during static initialization.
  static State s;
  return s;
}

// Record-only and the opener are how this process was started, not state of
// a run, so a fresh run keeps them.
const bool g_resetRegistered = [] {
  // Pause is cleared directly here, without the engine call that UpdatePause makes.
  detail::RegisterResetHook([] {
    State& s = S();
    s.platform = RuntimePlatform::Desktop;
    s.focused = true;
    s.minimized = false;
    s.paused = false;
    s.opened.clear();
  });
  return true;
}();

void UpdatePause() {
  State& s = S();
  // Either cause is enough: a window minimized and then unfocused stays paused until it is both
  // restored and focused.
  const bool paused = !s.focused || s.minimized;
  if (paused == s.paused) return;
  // Stored before the call, so code the engine runs in response already reads the new value from
  // isPaused.
  s.paused = paused;
  Engine::SetApplicationPaused(paused);
}

// A refused link may be anything; keep the log line one readable line.
std::string Printable(std::string_view url) {
  constexpr size_t kMax = 200;
  std::string out;
  for (char ch : url.substr(0, kMax)) {
    // Where char is signed, bytes above 0x7f would be negative and pass for control characters;
    // the cast keeps UTF-8 text from turning into question marks.
    const auto c = static_cast<unsigned char>(ch);
    out.push_back(c < 0x20 || c == 0x7f ? '?' : ch);
  }
  if (url.size() > kMax) out += "...";
  return out;
}

}  // namespace

RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform platform) { S().platform = platform; }

bool Application::isFocused() { return S().focused; }
bool Application::isMinimized() { return S().minimized; }
bool Application::isPaused() { return S().paused; }

void Application::SetFocused(bool focused) {
  (void)g_resetRegistered;
  S().focused = focused;
  UpdatePause();
}

void Application::SetMinimized(bool minimized) {
  S().minimized = minimized;
  UpdatePause();
}

bool Application::IsOpenableUrl(std::string_view url) { return url::IsOpenable(url); }

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Debug::LogWarning("Application.OpenURL: refused \"" + Printable(url) +
                      "\" (only http, https and market links are opened)");
    return false;
  }
  State& s = S();
  std::string link(url);
  // In record-only mode, the default, no process starts, yet the link is still listed and the
  // result is true.
  if (!s.recordOnly) {
    std::string error;
    if (!SpawnDetached(s.opener, {link}, &error)) {
      Debug::LogWarning("Application.OpenURL: could not start " + s.opener + ": " + error);
      return false;
    }
  }
  // Reached only after a successful start or in record-only mode, so refused and failed links are
  // not listed.
  s.opened.push_back(std::move(link));
  return true;
}

void Application::SetRecordOnly(bool recordOnly) { S().recordOnly = recordOnly; }
bool Application::recordOnly() { return S().recordOnly; }
// Refers to the live list: later opens extend it, and a clear or a run reset empties it, so copy
// it to keep a snapshot.
const std::vector<std::string>& Application::openedUrls() { return S().opened; }
void Application::ClearOpenedUrls() { S().opened.clear(); }

void Application::SetUrlOpener(std::string program) { S().opener = std::move(program); }
const std::string& Application::urlOpener() { return S().opener; }

}  // namespace engine
