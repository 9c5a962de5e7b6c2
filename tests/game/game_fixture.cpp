/*
 * Runs the game for the tests and plays it through queued input. A test starts a scene, then finds
 * objects by name and sends pointer events at their screen points, which take effect when a frame
 * is stepped. The autopilot is the other way to play: it hands its result lines to the fixture,
 * and the two JSON helpers read single values out of such lines.
 */
#include "tests/game/game_fixture.h"

#include "game/level/autopilot.h"
#include "game/scenes/game_scenes.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/standard_hooks.h"

namespace test {

void GameRun::SetUp() {
  Headless::SetUp();
  engine::InstallStandardHooks();
  RegisterGameScenes();
}

void GameRun::TearDown() {
  // The callback set by EnableAutopilot holds a pointer to this fixture, so it must be gone before
  // the fixture is destroyed.
  Autopilot::report = nullptr;
  Headless::TearDown();
}

void GameRun::StartGame(int scene) {
  BeginRun();
  engine::Engine::Start(scene);
}

void GameRun::EnableAutopilot(bool quitAfterLevel) {
  Autopilot::enabled = true;
  Autopilot::quitAfterLevel = quitAfterLevel;
  Autopilot::report = [this](const std::string& line) { reports.push_back(line); };
}

bool GameRun::RunUntilQuit(double maxSeconds) {
  return Until([] { return engine::Engine::quitRequested(); }, maxSeconds);
}

namespace {
bool PointOf(const std::string& name, engine::Vector2& at) {
  auto* go = engine::GameObject::Find(name);
  if (!go) return false;
  auto* rt = go->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  at = rt->ScreenPoint();
  return true;
}
}  // namespace

// True means that the object was found and the events were sent, not that it reacted; something
// lying over it may take the press.
bool GameRun::Click(const std::string& name) {
  engine::Vector2 at;
  if (!PointOf(name, at)) return false;
  engine::Input::QueuePointerDown(7, at.x, at.y);
  engine::Input::QueuePointerUp(7, at.x, at.y);
  Frames(1);
  return true;
}

void GameRun::Press(const std::string& name, int pointer) {
  engine::Vector2 at;
  if (PointOf(name, at)) engine::Input::QueuePointerDown(pointer, at.x, at.y);
}

void GameRun::Release(const std::string& name, int pointer) {
  engine::Vector2 at;
  // The point is looked up again, so a button that moved since the press is released where it is
  // now.
  if (PointOf(name, at)) engine::Input::QueuePointerUp(pointer, at.x, at.y);
}

std::optional<double> JsonNumber(const std::string& line, const std::string& key) {
  const std::string needle = "\"" + key + "\":";
  const auto at = line.find(needle);
  if (at == std::string::npos) return std::nullopt;
  try {
    // stod throws when no number follows or when it is out of range; both count as no value.
    return std::stod(line.substr(at + needle.size()));
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<bool> JsonBool(const std::string& line, const std::string& key) {
  const std::string needle = "\"" + key + "\":";
  const auto at = line.find(needle);
  if (at == std::string::npos) return std::nullopt;
  // Anything other than "true" directly after the colon reads as false, including null.
  return line.compare(at + needle.size(), 4, "true") == 0;
}

}  // namespace test
