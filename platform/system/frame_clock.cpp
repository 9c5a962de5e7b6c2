/*
 * Hands out frame lengths from a replaceable clock and sleep. NextFrame stamps the frame's start
 * in last_ and LimitTo measures from that stamp, so NextFrame comes first in each frame.
 */
#include "platform/system/frame_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

FrameClock::FrameClock(bool fixedStep, Now now, Sleep sleep)
    : fixed_(fixedStep), now_(std::move(now)), sleep_(std::move(sleep)) {
  if (!now_)
    now_ = [] {
      using namespace std::chrono;
      return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
  if (!sleep_) sleep_ = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
}

double FrameClock::NextFrame() {
  if (fixed_) return kFixedFrameSeconds;
  const double now = now_();
  if (!started_) {
    started_ = true;
    last_ = now;
    return kFixedFrameSeconds;
  }
  // A stall of 2.5 s yields 0.1 and a clock running backwards 0. last_ still takes the real time,
  // so the excess is dropped, not carried into the next frame.
  const double dt = std::clamp(now - last_, 0.0, kMaxFrameSeconds);
  last_ = now;
  return dt;
}

void FrameClock::LimitTo(double frameSeconds) {
  if (fixed_ || !started_) return;
  const double left = frameSeconds - (now_() - last_);
  if (left > 0) sleep_(left);
}

}  // namespace engine
