#pragma once
// A timeline in seconds: value tweens (position, scale, rotation, alpha or any
// float through a setter), object activations and timed calls. An Animator
// plays it; the clip itself holds no playback state, so one clip can be bound
// to several animators.
//
// Targets are held weakly: a tween or call whose target (or owner) has been
// freed is skipped. Build a clip before it plays; editing a clip that is
// playing is safe but a call added behind the play head is not fired in that run.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/easing.h"

namespace engine {

class GameObject;

class AnimationClip {
 public:
  using Setter = std::function<void(float)>;

  struct TweenTrack {
    float start = 0;
    float duration = 0;
    float from = 0;
    float to = 0;
    Ease ease = Ease::Linear;
    Setter set;
    std::weak_ptr<const void> life;
    bool weak = false;
    float end() const { return start + duration; }
    bool alive() const { return !weak || !life.expired(); }
  };
  struct TimedCall {
    float time = 0;
    std::function<void()> fn;
    std::weak_ptr<const void> life;
    bool weak = false;
    bool alive() const { return !weak || !life.expired(); }
  };

  static std::shared_ptr<AnimationClip> Create() { return std::make_shared<AnimationClip>(); }

  // Sets from..to (eased) over [start, start + duration]; a zero duration sets
  // `to` once at `start`. With an owner the track lives only as long as it.
  AnimationClip& AddTween(float start, float duration, float from, float to, Setter set, Ease ease = Ease::Linear,
                          const Object* owner = nullptr);
  AnimationClip& LocalPosition(GameObject* target, float start, float duration, Vector3 from, Vector3 to,
                               Ease ease = Ease::Linear);
  AnimationClip& LocalScale(GameObject* target, float start, float duration, Vector3 from, Vector3 to,
                            Ease ease = Ease::Linear);
  AnimationClip& LocalRotationZ(GameObject* target, float start, float duration, float from, float to,
                                Ease ease = Ease::Linear);
  // The alpha of any component with color() / SetColor(Color): a sprite
  // renderer's material colour, a UI image or text. Red, green, blue are kept.
  template <class C>
  AnimationClip& Alpha(C* component, float start, float duration, float from, float to, Ease ease = Ease::Linear) {
    static_assert(std::is_base_of_v<Object, C>);
    if (!component) return Rejected("Alpha");
    return AddTween(
        start, duration, from, to,
        [component](float a) {
          Color c = component->color();
          c.a = a;
          component->SetColor(c);
        },
        ease, component);
  }

  AnimationClip& SetActiveAt(float time, GameObject* target, bool active);
  AnimationClip& CallAt(float time, std::function<void()> fn, const Object* owner = nullptr);
  template <class T>
  AnimationClip& CallAt(float time, T* owner, void (T::*method)()) {
    static_assert(std::is_base_of_v<Object, T>);
    if (!owner || !method) return Rejected("CallAt");
    return CallAt(
        time, [owner, method] { (owner->*method)(); }, owner);
  }
  // A scene-bound action list, invoked as it is (its own listeners are weak).
  AnimationClip& CallAt(float time, Actions actions);

  // The clip runs until the last track or call, or longer when set so.
  AnimationClip& SetLength(float seconds);
  float length() const { return length_; }
  AnimationClip& SetLoop(bool loop) {
    loop_ = loop;
    return *this;
  }
  bool loop() const { return loop_; }

  // Tweens by start time, calls by time; equal times keep the order they were added in.
  const std::vector<std::shared_ptr<const TweenTrack>>& tweens() const { return tweens_; }
  const std::vector<std::shared_ptr<const TimedCall>>& calls() const { return calls_; }
  // Bumped by every edit, so a player notices a clip changed under it.
  uint64_t revision() const { return revision_; }

 private:
  AnimationClip& Rejected(const char* what);
  void Touch();

  // Shared so that a setter or call running while the clip is edited stays alive.
  std::vector<std::shared_ptr<const TweenTrack>> tweens_;
  std::vector<std::shared_ptr<const TimedCall>> calls_;
  float explicitLength_ = 0;
  float length_ = 0;
  bool loop_ = false;
  uint64_t revision_ = 0;
};

}  // namespace engine
