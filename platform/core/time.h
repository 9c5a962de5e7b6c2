#pragma once
// Game time. deltaTime is the scaled frame time; inside a physics step (and in a
// routine resumed after one) it is the step's duration.
#include <cstdint>

namespace engine {

void ResetRun();

class Time {
 public:
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float fixedDeltaTime = 0.02f;
  static inline float timeScale = 1;
  static inline int maximumStepsPerFrame = 5;
  static inline int64_t frameCount = 0;

  // Scaled seconds since the run began.
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  static double unscaledTime() { return unscaledTime_; }
  static int64_t fixedStepCount() { return fixedSteps_; }
  static bool inFixedStep() { return inFixedStep_; }

 private:
  friend class Engine;
  friend void ResetRun();
  static void Reset();
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double accumulator_ = 0;
  static inline int64_t fixedSteps_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
