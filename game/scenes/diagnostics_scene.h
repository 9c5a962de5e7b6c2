#pragma once
// The diagnostics screen: every framework component can be tried by hand
// there (the ad operations, the rewarded show, the timer demos, the framework
// audio panel and click sounds, both modes of the scene loader) with an
// on-screen log of what happened. Reached with `--scene diagnostics` or by
// five quick taps on the menu's title.
#include "platform/core/all.h"

inline constexpr int kDiagnosticsScene = 900;
inline constexpr const char* kDiagnosticsSceneName = "Diagnostics";

// A stepped builder, so the loader's asynchronous mode shows real progress.
engine::BuildSteps BuildDiagnosticsScene();

// Opens the diagnostics screen after five taps on `target`, each within a
// second and a half of the one before.
void AddDiagnosticsDoor(engine::GameObject& target);

// What the screen's log shows for one ad event.
struct AdEventLine {
  std::string text;
  engine::Color color;
};
AdEventLine DescribeAdEvent(const std::string& format, const std::string& network, const std::string& event);
