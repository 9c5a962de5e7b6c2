#pragma once
// Wires input and widget events into the frame: at step 2 Input takes this
// frame's queued events and the EventSystem turns pointers into widget
// notifications; after render Input clears this frame's down/up sets.
// Replaces Engine::hooks().input and .endFrame; leaves .render alone.
namespace engine {

void InstallStandardHooks();

}  // namespace engine
