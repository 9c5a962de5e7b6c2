#pragma once
// What the game asks of the device it runs on: who it is, what kind of device
// that is, whether it has the player's attention, and opening a link outside
// the game (a store page, a privacy policy).
//
// Pause: the window backend reports focus and minimise here; the game is
// paused while it is unfocused or minimised, and every change of that sends
// Engine::SetApplicationPaused once.
//
// Links: only http, https and the store scheme "market://" are opened; they
// go to the desktop's opener without a shell, the link being one argument.
// In record-only mode (the default, so tests never start a browser; the
// window backend turns it off for a real window, and --headless keeps it on)
// links are remembered in openedUrls() instead.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { Desktop, Android, IPhonePlayer };

class Application {
 public:
  // The store identifier, as store links and the remote configuration use it.
  static inline const std::string identifier{"com.corvanegames.cratehauler"};

  // Desktop unless a test says otherwise; a fresh run goes back to Desktop.
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);
  static bool isMobilePlatform() { return platform() != RuntimePlatform::Desktop; }

  static bool isFocused();
  static bool isMinimized();
  // Unfocused or minimised.
  static bool isPaused();
  // Window backend: report a change; pause and resume follow from them.
  static void SetFocused(bool focused);
  static void SetMinimized(bool minimized);

  // Whether `url` is a link the game may open: http://, https:// (any case) or
  // market://, something after the scheme, and no spaces or control characters.
  static bool IsOpenableUrl(std::string_view url);
  // Opens the link (or records it); a refused link logs a warning and returns
  // false, as does a failure to start the opener.
  static bool OpenURL(std::string_view url);

  static void SetRecordOnly(bool recordOnly);
  static bool recordOnly();
  // Links opened (or recorded) in this run, oldest first.
  static const std::vector<std::string>& openedUrls();
  static void ClearOpenedUrls();

  // The program that opens links; "xdg-open" by default, found on PATH.
  static void SetUrlOpener(std::string program);
  static const std::string& urlOpener();
};

}  // namespace engine
