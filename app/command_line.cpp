/*
 * Turns the program's arguments into a ParseResult and supplies the usage and help texts. Words
 * are read left to right in one pass; the number and window helpers accept a value only if the
 * whole text converts, and the first bad word ends the pass with an error message. Nothing is
 * printed or opened here: main prints the error with the usage line, or acts on the options. The
 * window limits are shared by the check, its error message and the help text, so the three agree.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "game/scenes/diagnostics_scene.h"
#include "platform/system/backend/host.h"

namespace {

// The host opens nothing larger; a size it would refuse is refused here, at
// the command line, rather than replaced by the default without a word.
constexpr int kMaxWindowSide = engine::Host::kMaxSide;
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 180;

// The end pointer must be reached, so "12" passes while "12a", "", " 12" and "+12" fail, as does a
// number too large for long long. A minus sign is accepted; callers check the range. After a
// failure out may already hold the leading digits, so use it only on true.
bool ToLong(std::string_view s, long long& out) {
  const auto* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// from_chars also reads "inf" and "nan", hence the finite check; exponents such as "1e3" pass.
bool ToDouble(std::string_view s, double& out) {
  const auto* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// Leaves w and h untouched on failure, so the caller's defaults survive.
bool ToWindow(std::string_view s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  long long a = 0, b = 0;
  // "1280x720" splits at index 4 into 1280 and 720. A second x stays in the right half, so
  // "1280x720x2" fails here.
  if (!ToLong(s.substr(0, x), a) || !ToLong(s.substr(x + 1), b)) return false;
  // Compared as long long, before the casts, so a huge number cannot wrap into range.
  if (a < kMinWindowWidth || b < kMinWindowHeight || a > kMaxWindowSide || b > kMaxWindowSide) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

const char* UsageLine() {
  return "usage: crate-hauler [--help] [--data-dir DIR] [--config-url URL] [--ads-sandbox FILE] [--ads-trace FILE] "
         "[--headless] [--autopilot[=gas]] [--frames N] [--seconds S] [--screenshot PATH] [--scene N|diagnostics] "
         "[--window WxH] [--inspector]";
}

const char* HelpText() {
  // Built on the first call and kept until exit, which keeps the returned pointer valid.
  static const std::string text =
      "Crate Hauler: drive a cargo truck over the hills and keep the crates on board.\n"
      "\n"
      "  --data-dir DIR      where saved progress lives (default $XDG_DATA_HOME/crate-hauler)\n"
      "  --config-url URL    address of the configuration document\n"
      "  --ads-sandbox FILE  ad-network sandbox policy (JSON)\n"
      "  --ads-trace FILE    append every ad event to FILE as a JSON line\n"
      "  --headless          no window: offscreen rendering, frames as fast as the CPU allows\n"
      "  --autopilot         a built-in player drives through the real interface\n"
      "  --autopilot=gas     the same player with the gas held down all the way, never braking\n"
      "  --frames N          quit after N frames\n"
      "  --seconds S         quit after S seconds of game time, counted on while paused\n"
      "  --screenshot PATH   write the last frame as PNG\n"
      "  --scene N           start in scene N (0 = menu, 1.. = levels, or diagnostics)\n"
      "  --window WxH        window size, " +
      std::to_string(kMinWindowWidth) + "x" + std::to_string(kMinWindowHeight) + " up to " +
      std::to_string(kMaxWindowSide) + "x" + std::to_string(kMaxWindowSide) +
      " (default 1280x720)\n"
      "  --inspector         open the ad inspector at start (F9 opens and closes it)\n"
      "  --help              this text\n"
      "\n"
      "Controls: the pedals by mouse or touch; Right, Up, D or W gas; Left, Down, A, S or Z brake; a game\n"
      "controller's triggers or A and B; Esc or Start pauses; F11 toggles fullscreen.\n";
  return text.c_str();
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  ParseResult r;
  CommandLine& o = r.options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next word whatever it looks like, even one starting with dashes. Capturing i by
    // reference makes the loop skip the word consumed.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        r.error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a bad word after --help still gives an error instead of the help.
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--inspector") {
      o.inspector = true;
    } else if (arg == "--autopilot") {
      o.autopilot = true;
    } else if (arg == "--autopilot=gas") {
      o.autopilot = true;
      o.autopilotGas = true;
    } else if (arg == "--data-dir") {
      if (!value(v)) return r;
      // An empty folder name would quietly fall back to the default folder.
      if (v.empty()) {
        r.error = "--data-dir wants a folder name";
        return r;
      }
      o.dataDir = std::string(v);
    } else if (arg == "--config-url") {
      if (!value(v)) return r;
      o.configUrl = std::string(v);
    } else if (arg == "--ads-sandbox") {
      if (!value(v)) return r;
      o.adsSandbox = std::string(v);
    } else if (arg == "--ads-trace") {
      if (!value(v)) return r;
      o.adsTrace = std::string(v);
    } else if (arg == "--screenshot") {
      if (!value(v)) return r;
      o.screenshot = std::string(v);
    } else if (arg == "--frames") {
      long long n = 0;
      if (!value(v)) return r;
      // Zero is allowed: main compares the count before running a frame.
      if (!ToLong(v, n) || n < 0) {
        r.error = "--frames wants a whole number of frames";
        return r;
      }
      o.frames = n;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(v)) return r;
      if (!ToDouble(v, s) || s < 0) {
        r.error = "--seconds wants a number of seconds";
        return r;
      }
      o.seconds = s;
    } else if (arg == "--scene") {
      long long n = 0;
      if (!value(v)) return r;
      if (v == "diagnostics") {
        // Set directly, so the numeric limit below does not apply to this index.
        o.scene = kDiagnosticsScene;
        continue;
      }
      // The upper bound keeps the cast to int exact; whether the scene exists is checked in main,
      // after registration.
      if (!ToLong(v, n) || n < 0 || n > 100000) {
        r.error = "--scene wants a scene number or diagnostics";
        return r;
      }
      o.scene = static_cast<int>(n);
    } else if (arg == "--window") {
      if (!value(v)) return r;
      if (!ToWindow(v, o.windowWidth, o.windowHeight)) {
        r.error = "--window wants WIDTHxHEIGHT from " + std::to_string(kMinWindowWidth) + "x" +
                  std::to_string(kMinWindowHeight) + " to " + std::to_string(kMaxWindowSide) + "x" +
                  std::to_string(kMaxWindowSide) + ", e.g. 1280x720";
        return r;
      }
    } else {
      r.error = "unknown option " + std::string(arg);
      return r;
    }
  }
  // Reached only when every word was understood; each early return leaves ok false.
  r.ok = true;
  return r;
}
