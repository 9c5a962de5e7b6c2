/*
 * Builds a clip's two time-sorted lists, one of value tweens and one of timed calls. The position,
 * scale and rotation builders go through AddTween, while activations and action lists go through
 * the CallAt that takes a function. Those two clean the times, insert in order and end with Touch,
 * which refreshes the length and the revision. A missing target or callback goes to Rejected,
 * which logs and returns the clip unchanged so a chained build carries on.
 */
#include "platform/render/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// NaN, infinity and negative times become 0. The sorted inserts depend on this, since a NaN has no
// place in an ordering.
float CleanTime(float t) { return std::isfinite(t) && t > 0 ? t : 0.0f; }

Vector3 LerpUnclamped(Vector3 a, Vector3 b, float f) { return a + (b - a) * f; }

}  // namespace

AnimationClip& AnimationClip::Rejected(const char* what) {
  Debug::LogWarning(std::string("AnimationClip::") + what + ": no target; track ignored");
  return *this;
}

// Works out the length afresh from the lists: an explicit length of 2, a tween ending at 1.5 and a
// call at 3 give 3.
void AnimationClip::Touch() {
  ++revision_;
  float len = explicitLength_;
  for (const auto& t : tweens_) len = std::max(len, t->end());
  for (const auto& c : calls_) len = std::max(len, c->time);
  length_ = len;
}

AnimationClip& AnimationClip::AddTween(float start, float duration, float from, float to, Setter set, Ease ease,
                                       const Object* owner) {
  if (!set) return Rejected("AddTween");
  // The last field records whether there was an owner. An empty life token also reads as expired,
  // so alive() could not tell an ownerless track from a dead one without it.
  auto track = std::make_shared<TweenTrack>(
      TweenTrack{CleanTime(start), CleanTime(duration), from, to, ease, std::move(set), {}, owner != nullptr});
  if (owner) track->life = owner->lifeToken();
  // upper_bound lands after equal start times, which keeps the order of adding: a new 1 goes
  // behind the existing ones in 0, 1, 1, 2.
  const auto pos = std::upper_bound(tweens_.begin(), tweens_.end(), track->start,
                                    [](float s, const std::shared_ptr<const TweenTrack>& t) { return s < t->start; });
  tweens_.insert(pos, std::move(track));
  Touch();
  return *this;
}

// Vector tweens run a 0..1 fraction through the ease and interpolate without
// clamping, so an overshooting ease overshoots in space too.
AnimationClip& AnimationClip::LocalPosition(GameObject* target, float start, float duration, Vector3 from, Vector3 to,
                                            Ease ease) {
  if (!target) return Rejected("LocalPosition");
  // The setter keeps a raw pointer, so the target is passed as owner too; that is what makes
  // alive() turn false once it is freed.
  return AddTween(
      start, duration, 0, 1,
      [target, from, to](float f) { target->transform().SetLocalPosition(LerpUnclamped(from, to, f)); }, ease, target);
}

AnimationClip& AnimationClip::LocalScale(GameObject* target, float start, float duration, Vector3 from, Vector3 to,
                                         Ease ease) {
  if (!target) return Rejected("LocalScale");
  return AddTween(
      start, duration, 0, 1,
      [target, from, to](float f) { target->transform().SetLocalScale(LerpUnclamped(from, to, f)); }, ease, target);
}

AnimationClip& AnimationClip::LocalRotationZ(GameObject* target, float start, float duration, float from, float to,
                                             Ease ease) {
  if (!target) return Rejected("LocalRotationZ");
  return AddTween(
      start, duration, from, to, [target](float z) { target->transform().SetLocalRotationZ(z); }, ease, target);
}

AnimationClip& AnimationClip::SetActiveAt(float time, GameObject* target, bool active) {
  if (!target) return Rejected("SetActiveAt");
  return CallAt(
      time, [target, active] { target->SetActive(active); }, target);
}

AnimationClip& AnimationClip::CallAt(float time, std::function<void()> fn, const Object* owner) {
  if (!fn) return Rejected("CallAt");
  auto call = std::make_shared<TimedCall>();
  call->time = CleanTime(time);
  call->fn = std::move(fn);
  call->weak = owner != nullptr;
  if (owner) call->life = owner->lifeToken();
  const auto pos = std::upper_bound(calls_.begin(), calls_.end(), call->time,
                                    [](float t, const std::shared_ptr<const TimedCall>& c) { return t < c->time; });
  calls_.insert(pos, std::move(call));
  Touch();
  return *this;
}

// No owner is given, so alive() stays true for this call.
AnimationClip& AnimationClip::CallAt(float time, Actions actions) {
  return CallAt(time, [actions = std::move(actions)] { actions.Invoke(); });
}

// Can lengthen the clip but not cut it: with a last track ending at 2.5, setting 1 leaves 2.5 and
// setting 4 gives 4.
AnimationClip& AnimationClip::SetLength(float seconds) {
  explicitLength_ = CleanTime(seconds);
  Touch();
  return *this;
}

}  // namespace engine
