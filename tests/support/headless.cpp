/*
 * Resets the engine's global state around each test and steps its frames by hand, so game time
 * depends on the frames run and not on the machine's speed.
 */
#include "tests/support/headless.h"

#include <cmath>

#include "platform/prefs/prefs.h"

namespace test {

void Headless::SetUp() {
  engine::ResetRun();
  engine::Prefs::UseMemory();  // every test starts from a fresh installation
  engine::SceneManager::ClearRegistrations();
}

void Headless::TearDown() {
  engine::ResetRun();
  // Scene builders may capture the fixture, so they are dropped before it is destroyed.
  engine::SceneManager::ClearRegistrations();
}

void Headless::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine::Engine::Frame(dt);
}

void Headless::Seconds(double seconds, double dt) {
  // Rounded, because a quotient just under a whole number would lose a frame if truncated.
  const int n = static_cast<int>(std::lround(seconds / dt));
  Frames(n, dt);
}

bool Headless::Until(const std::function<bool()>& done, double maxSeconds, double dt) {
  const int n = static_cast<int>(std::lround(maxSeconds / dt));
  for (int i = 0; i < n; ++i) {
    if (done()) return true;
    engine::Engine::Frame(dt);
  }
  // Catches a condition that came true in the last frame.
  return done();
}

void Headless::StartScene(const std::function<void()>& builder, int index, const std::string& name) {
  engine::SceneManager::Register(index, name, builder);
  engine::Engine::Start(index);
}

}  // namespace test
