#include "platform/adkits/sandbox.h"

#include <algorithm>
#include <initializer_list>
#include <random>

#include "platform/adkits/kit_worker.h"
#include "platform/adkits/presenter.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"

namespace engine::adkits {
namespace {

struct State {
  SandboxPolicy policy;
  bool headless = false;
  // One stream per network and format, so one network's requests never change
  // another's draws.
  std::mt19937_64 rng[3][3];
  void Reseed() {
    for (int n = 0; n < 3; ++n)
      for (int f = 0; f < 3; ++f) rng[n][f].seed(policy.seed * 9 + static_cast<uint64_t>(n * 3 + f));
  }
};

State& S() {
  static auto* s = [] {
    auto* st = new State();
    st->Reseed();
    return st;
  }();
  return *s;
}

const bool kResetRegistered = [] {
  detail::RegisterResetHook([] {
    Presenter::Reset();
    SandboxClock::Reset();
    S().Reseed();
  });
  return true;
}();

}  // namespace

void Sandbox::Configure(const SandboxPolicy& policy, bool headless) {
  (void)kResetRegistered;
  State& s = S();
  s.policy = policy;
  s.headless = headless;
  s.Reseed();
}

const SandboxPolicy& Sandbox::policy() { return S().policy; }
bool Sandbox::headless() { return S().headless; }

double Sandbox::DrawLatency(KitNetwork network, KitFormat format) {
  State& s = S();
  const FormatPolicy& f = s.policy.of(network).of(format);
  if (f.latencyMax <= f.latencyMin) return f.latencyMin;
  std::uniform_real_distribution<double> d(f.latencyMin, f.latencyMax);
  return d(s.rng[static_cast<int>(network)][static_cast<int>(format)]);
}

Sandbox::Draw Sandbox::DrawLoad(KitNetwork network, KitFormat format) {
  State& s = S();
  const FormatPolicy& f = s.policy.of(network).of(format);
  Draw d;
  d.latency = DrawLatency(network, format);
  switch (f.fill) {
    case FormatPolicy::Fill::Always:
      d.fill = true;
      break;
    case FormatPolicy::Fill::Never:
      d.fill = false;
      break;
    case FormatPolicy::Fill::Chance: {
      std::uniform_real_distribution<double> u(0.0, 1.0);
      d.fill = u(s.rng[static_cast<int>(network)][static_cast<int>(format)]) < f.chance;
      break;
    }
  }
  return d;
}

void Sandbox::Tick() {
  (void)kResetRegistered;
  SandboxClock::Set(Time::unscaledTime());
  Presenter::Tick(SandboxClock::Now());
}

namespace {

// The frame hooks the sandbox wraps around whatever was installed before.
struct InputHook {
  std::function<void()> previous;
  void operator()() const {
    Sandbox::Tick();
    if (!Presenter::covering()) {
      if (previous) previous();
      return;
    }
    // The view covers the game: its presses are the view's, and nothing of
    // this frame's input reaches the game (no key, no click underneath).
    Input::BeginFrame();
    for (const PointerEvent& e : Input::pointerEvents())
      if (e.type == PointerEvent::Type::Down)
        Presenter::Press(e.position.x, e.position.y, Screen::width(), Screen::height());
    // Back on the keyboard or a controller is the ad's close control, as a
    // phone's back button is: a player without a mouse is never stuck behind
    // an ad. The consent form wants a real answer, so back leaves it up; the
    // arrows and A, Enter or Space give one.
    const auto went = [](std::initializer_list<Key> keys) {
      return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::GetKeyDown(k); });
    };
    if (Presenter::Current().kind == Presenter::Kind::Consent) {
      if (went({Key::PadLeft, Key::Left})) Presenter::MoveConsentFocus(true);
      if (went({Key::PadRight, Key::Right})) Presenter::MoveConsentFocus(false);
      // Its two answers sit side by side: up and down only bring the focus up.
      if (went({Key::PadUp, Key::Up, Key::PadDown, Key::Down}) &&
          Presenter::Current().consentFocus == Presenter::ConsentFocus::None)
        Presenter::MoveConsentFocus(false);
      if (went({Key::PadA, Key::Return, Key::Space})) Presenter::PressConsentFocus();
    } else if (went({Key::Escape, Key::PadB, Key::PadBack})) {
      Presenter::PressClose();
    }
    Input::EndFrame();
  }
};

// Headless frames run far faster than the clock on the wall, so a kit
// thread that is slow to wake would answer some frames late. What is due by
// the sandbox clock is finished at the end of each headless frame, and the
// next frame's main-thread queue carries it in: the same run gives the same
// trace every time.
struct EndFrameHook {
  std::function<void()> previous;
  void operator()() const {
    if (previous) previous();
    if (S().headless) KitWorker::WaitAllIdle(2.0);
  }
};

}  // namespace

void Sandbox::Install() {
  auto& hooks = Engine::hooks();
  // Installing twice over the same hooks wraps them once.
  if (!hooks.input.target<InputHook>()) hooks.input = InputHook{hooks.input};
  if (!hooks.endFrame.target<EndFrameHook>()) hooks.endFrame = EndFrameHook{hooks.endFrame};
}

}  // namespace engine::adkits
