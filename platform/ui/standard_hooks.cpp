/*
 * Fills two engine hooks; Input must begin its frame first so that EventSystem works on this
 * frame's events.
 */
#include "platform/ui/standard_hooks.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"

namespace engine {

void InstallStandardHooks() {
  auto& hooks = Engine::hooks();
  hooks.input = [] {
    Input::BeginFrame();
    EventSystem::Process();
  };
  hooks.endFrame = [] { Input::EndFrame(); };
}

}  // namespace engine
