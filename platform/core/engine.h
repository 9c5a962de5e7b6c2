#pragma once
// The frame loop. Each frame, in order:
//   1. main-thread queue drained
//   2. input of this frame and the pointer events it makes for widgets
//   3. pending Starts
//   4. physics steps (FixedUpdate, world step, trigger messages, fixed-step routines)
//   5. every Update
//   6. routines resume (time, next frame, polled waits), async scene loads advance
//   7. end of frame: destroys, then a pending scene load
//   8. render
#include <functional>
#include <vector>

namespace engine {

class Engine {
 public:
  struct Hooks {
    std::function<void()> input;     // step 2: read devices, feed widgets
    std::function<void()> render;    // step 8
    std::function<void()> endFrame;  // after step 8: per-frame input state cleared
  };
  static Hooks& hooks();

  // Loads `firstScene` at once (no frame has to pass).
  static void Start(int firstScene = 0);
  // Runs one frame of `realSeconds` (scaled by Time::timeScale for game time).
  static void Frame(double realSeconds);
  // Sends OnApplicationPause to every live component.
  static void SetApplicationPaused(bool paused);
  // Disables and destroys every object of every scene (end of the run).
  static void Shutdown();
  static bool quitRequested();
  static void RequestQuit();

 private:
  static void FixedStep(double dt);
};

// Starts a fresh run of the application inside this process: every object is
// destroyed, routines and pending loads are dropped, class-wide values and Time
// go back to their start values. Scene registrations and the preference store
// are kept (they belong to the installation, not the run).
void ResetRun();

}  // namespace engine
