#pragma once
// The play head of one AnimationClip: advances in seconds, applies the tweens
// and fires each timed call exactly once, in time order, however far a single
// step jumps. An Animator owns one per binding.
#include <cstdint>
#include <memory>

#include "platform/render/animation_clip.h"

namespace engine {

class Component;

class ClipPlayer {
 public:
  // Plays `clip` from 0; nothing is applied until the first Advance.
  void Start(std::shared_ptr<AnimationClip> clip);
  // Stops where it is: the values set so far stay.
  void Stop();

  bool playing() const { return playing_; }
  double time() const { return time_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }

  // Moves on by `dt` seconds. Between two calls the tweens are brought to the
  // call's time first, so a call sees the pose of its moment. At the end the
  // last values hold and the player stops, unless the clip loops. Returns early,
  // keeping its place, when `owner` (if given) stops being active and enabled,
  // or when a call stops or restarts this player.
  void Advance(double dt, const Component* owner = nullptr);

 private:
  bool RunTo(const AnimationClip& clip, double t, uint64_t generation, const Component* owner);
  void ApplyTweens(const AnimationClip& clip, double t);

  std::shared_ptr<AnimationClip> clip_;
  double time_ = 0;
  double processed_ = -1;  // tweens and calls are done up to here; -1 before the first step
  bool playing_ = false;
  uint64_t generation_ = 0;  // changes with every Start/Stop, so a running step notices
};

}  // namespace engine
