#pragma once
// The command line of crate-hauler.
#include <optional>
#include <string>

struct CommandLine {
  bool help = false;
  std::optional<std::string> dataDir;
  std::optional<std::string> configUrl;
  std::optional<std::string> adsSandbox;
  std::optional<std::string> adsTrace;
  bool headless = false;
  bool autopilot = false;
  bool autopilotGas = false;  // --autopilot=gas: full gas, never the brake
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::optional<std::string> screenshot;
  std::optional<int> scene;  // `--scene diagnostics` gives the diagnostics screen's index
  bool inspector = false;    // open the ad inspector at start
  int windowWidth = 1280;
  int windowHeight = 720;
};

struct ParseResult {
  bool ok = false;
  std::string error;  // why parsing failed, for the usage message
  CommandLine options;
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
const char* UsageLine();
const char* HelpText();
