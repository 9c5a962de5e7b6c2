/*
 * Moves a play head along an animation clip, setting tweened values and firing timed calls in time
 * order. Advance cuts a step at the clip's end or loop point and RunTo carries out each piece,
 * stopping at the calls on the way to bring the tweens up to them. A call can re-enter the player,
 * so a generation counter tells the running step that Start or Stop happened beneath it.
 */
#include "platform/render/clip_player.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// A huge step on a short looping clip wraps this many times in full, then skips ahead.
constexpr int kMaxCyclesPerAdvance = 8;

// An exception from a callback is logged and dropped here, so one failing call or tween doesn't
// end the step.
template <class F>
void Guarded(const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("animation ") + what + " failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string("animation ") + what + " failed");
  }
}

size_t FirstCallAfter(const AnimationClip& clip, double t) {
  const auto& calls = clip.calls();
  const auto it = std::upper_bound(calls.begin(), calls.end(), t, [](double v, const auto& c) { return v < c->time; });
  return static_cast<size_t>(it - calls.begin());
}

}  // namespace

void ClipPlayer::Start(std::shared_ptr<AnimationClip> clip) {
  clip_ = std::move(clip);
  time_ = 0;
  // Below zero, so calls and tweens at time 0 still count as not yet done.
  processed_ = -1;
  playing_ = clip_ != nullptr;
  ++generation_;
}

void ClipPlayer::Stop() {
  playing_ = false;
  ++generation_;
}

void ClipPlayer::Advance(double dt, const Component* owner) {
  if (!playing_ || !clip_ || !(dt >= 0)) return;
  const std::shared_ptr<AnimationClip> clip = clip_;  // a call may rebind the animator
  const uint64_t generation = generation_;
  double target = time_ + dt;
  for (int cycle = 0;; ++cycle) {
    const double length = clip->length();
    const bool reachesEnd = target >= length;
    if (!RunTo(*clip, reachesEnd ? length : target, generation, owner)) return;
    if (!reachesEnd) {
      time_ = target;
      return;
    }
    // A looping clip of zero length would never use up the target, so it ends like a one-shot.
    if (!clip->loop() || length <= 0) {
      time_ = length;
      playing_ = false;
      return;
    }
    target -= length;
    // From time 0, a 20.5 second step on a 1 second clip plays eight passes, leaving 12.5; the
    // remainder 0.5 is then played, and calls in the twelve passes between don't fire.
    if (cycle + 1 >= kMaxCyclesPerAdvance) target = std::fmod(target, length);
    time_ = 0;
    processed_ = -1;
  }
}

bool ClipPlayer::RunTo(const AnimationClip& clip, double t, uint64_t generation, const Component* owner) {
  uint64_t revision = clip.revision();
  size_t i = FirstCallAfter(clip, processed_);
  while (i < clip.calls().size() && clip.calls()[i]->time <= t) {
    const std::shared_ptr<const AnimationClip::TimedCall> call = clip.calls()[i];
    ApplyTweens(clip, call->time);
    processed_ = call->time;
    if (call->alive()) Guarded("call", [&] { call->fn(); });
    if (generation != generation_ || !playing_) return false;
    if (owner && !owner->isActiveAndEnabled()) {
      // The rest of the step is dropped; a later Advance resumes from this call's time.
      time_ = processed_;
      return false;
    }
    if (clip.revision() != revision) {
      // Edited by the call: find our place again; calls added at this same
      // moment wait for the next run.
      revision = clip.revision();
      i = FirstCallAfter(clip, processed_);
    } else {
      ++i;
    }
  }
  ApplyTweens(clip, t);
  processed_ = t;
  return true;
}

void ClipPlayer::ApplyTweens(const AnimationClip& clip, double t) {
  if (t <= processed_) return;
  const double before = processed_;
  for (size_t i = 0; i < clip.tweens().size(); ++i) {
    const std::shared_ptr<const AnimationClip::TweenTrack> tw = clip.tweens()[i];
    if (tw->start > t) break;  // sorted by start
    // Finished before the last step: its end value has already been set.
    if (before >= tw->end()) continue;
    if (!tw->alive()) continue;
    // A step past the end gives a fraction above 1, which EvaluateEase clamps, so the tween lands
    // on its end value; a zero duration goes straight there.
    const float u = tw->duration > 0 ? static_cast<float>((t - tw->start) / tw->duration) : 1.0f;
    const float value = tw->from + (tw->to - tw->from) * EvaluateEase(tw->ease, u);
    Guarded("tween", [&] { tw->set(value); });
  }
}

}  // namespace engine
