/*
 * Boils a source's settings down to one VoiceParams and passes it to the shared Mixer, which finds
 * the voices by the component's instance id. Setters store a value and call Push, which compares
 * the result with pushed_, the last params sent. Play keeps a handle to the clip's voice in main_,
 * while one-shots are reached only through the id. Update repeats the calculation for sources
 * whose distance or clock hold can change without a setter.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {
namespace {
// How far a positional sound leans to one side: never all the way, so a sound
// beside the camera still reaches both ears.
constexpr float kMaxLean = 0.6f;
// std::clamp alone would let NaN through, since every ordered comparison with it is false.
float Clamp01OrZero(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

AudioSource::~AudioSource() { Mixer::Get().StopOwner(instanceId()); }

float AudioSource::DistanceGain(float distance, float minDistance, float maxDistance) {
  // Written as a negation so that NaN counts as near. With limits 1 and 500, distance 4 gives 0.25
  // and distance 500 gives 0.
  if (!(distance > minDistance)) return 1.0f;
  if (distance >= maxDistance) return 0.0f;
  return minDistance / distance;
}

VoiceParams AudioSource::Params() const {
  float gain = mute_ ? 0.0f : volume_;
  float balance = 0.0f;
  if (spatialBlend_ > 0.0f && gain > 0.0f) {
    if (AudioListener* ear = AudioListener::active()) {
      const Vector3 offset = transform().position() - ear->transform().position();
      const float distance = offset.magnitude();
      const float rolloff = DistanceGain(distance, minDistance_, maxDistance_);
      // Blends towards the rolloff: at blend 0.5 a rolloff of 0.25 gives 1 - 0.75 * 0.5 = 0.625.
      gain *= 1.0f + (rolloff - 1.0f) * spatialBlend_;
      // The divisor is at least minDistance_, so a source right at the listener does not divide by
      // zero. With minDistance_ 1 and full blend, an x offset of 2 at distance 4 gives 0.6 * 0.5 =
      // 0.3: left plays at 0.7 of the gain, right at all of it.
      balance = kMaxLean * spatialBlend_ * std::clamp(offset.x / std::max(distance, minDistance_), -1.0f, 1.0f);
    }
  }
  VoiceParams p;
  // A centred sound keeps full level on both sides; leaning turns one side down.
  p.gainLeft = gain * std::min(1.0f, 1.0f - balance);
  p.gainRight = gain * std::min(1.0f, 1.0f + balance);
  p.pitch = pitch_;
  p.loop = loop_;
  // Two separate flags: UnPause leaves a clock hold in force, and a restarted clock leaves Pause
  // in force.
  p.paused = paused_ || heldByClock_;
  return p;
}

void AudioSource::Push() {
  // The vehicle sets its engine's pitch every step; the same values again
  // change nothing the voices hold (a new group is sent on its own).
  const VoiceParams params = Params();
  if (params == pushed_) return;
  pushed_ = params;
  Mixer::Get().Apply(instanceId(), pushed_, group_);
}

bool AudioSource::Playable(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Debug::LogWarning(std::string("AudioSource on '") + name() + "': " + what + " on a disabled source");
  return false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Mixer::Get().Stop(main_);
  main_ = {};
  startTime_ = 0.0f;
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = Clamp01OrZero(volume);
  Push();
}

void AudioSource::SetPitch(float pitch) {
  // NaN never equals itself, so a stored one would make every Push look like a change.
  pitch_ = std::isnan(pitch) ? 0.0f : pitch;
  Push();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Push();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  Push();
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = Clamp01OrZero(blend);
  Push();
}

void AudioSource::SetPitchAndSpatialBlend(float pitch, float blend) {
  pitch_ = std::isnan(pitch) ? 0.0f : pitch;
  spatialBlend_ = Clamp01OrZero(blend);
  Push();
}

void AudioSource::SetMinDistance(float distance) {
  minDistance_ = std::isnan(distance) ? 1.0f : std::max(distance, 0.01f);
  maxDistance_ = std::max(maxDistance_, minDistance_);
  Push();
}

void AudioSource::SetMaxDistance(float distance) {
  maxDistance_ = std::isnan(distance) ? minDistance_ : std::max(distance, minDistance_);
  Push();
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
  group_ = std::move(group);
  // Sent without Push's comparison: the group is no part of VoiceParams, so a change of group
  // alone would be skipped.
  pushed_ = Params();
  Mixer::Get().Apply(instanceId(), pushed_, group_);
}

void AudioSource::SetPauseWithTimeScale(bool pause) {
  pauseWithTimeScale_ = pause;
  heldByClock_ = pause && Time::timeScale <= 0.0f;
  Push();
}

void AudioSource::Play() {
  if (!Playable("Play")) return;
  Mixer& mixer = Mixer::Get();
  mixer.Stop(main_);
  main_ = {};
  // Cleared before Push so that pushed_, which Start receives below, is current and not paused by
  // an earlier Pause().
  paused_ = false;
  Push();  // one-shots held by Pause() carry on as well
  if (!clip_) return;
  main_ = mixer.Start(instanceId(), clip_, group_, pushed_, 1.0f, false, startTime_);
  startTime_ = 0.0f;
  sounding_ = true;
}

void AudioSource::Stop() {
  Mixer::Get().StopOwner(instanceId());
  main_ = {};
  paused_ = false;
  startTime_ = 0.0f;
  sounding_ = false;
}

void AudioSource::Pause() {
  paused_ = true;
  Push();
}

void AudioSource::UnPause() {
  paused_ = false;
  Push();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Debug::LogWarning("AudioSource on '" + name() + "': PlayOneShot without a clip");
    return;
  }
  if (!Playable("PlayOneShot")) return;
  // Takes fresh Params and leaves pushed_ alone, so a difference from what the older voices hold
  // is still noticed by the next Push.
  Mixer::Get().Start(instanceId(), std::move(clip), group_, Params(), volumeScale, true);
  sounding_ = true;
}

bool AudioSource::isPlaying() const { return !paused_ && Mixer::Get().IsPlaying(main_); }

float AudioSource::time() const {
  Mixer& mixer = Mixer::Get();
  return mixer.IsPlaying(main_) ? static_cast<float>(mixer.Position(main_)) : startTime_;
}

void AudioSource::SetTime(float seconds) {
  // Without a clip the length is 0 and every time clamps to 0, and SetClip clears a stored time,
  // so set the clip first.
  const float length = clip_ ? clip_->length() : 0.0f;
  const float at = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, length);
  Mixer& mixer = Mixer::Get();
  if (mixer.IsPlaying(main_)) {
    mixer.Seek(main_, at);
  } else {
    startTime_ = at;
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  heldByClock_ = false;
}

void AudioSource::Update() {
  // Only Stop clears this flag, so it stays set after the voices have run out by themselves.
  if (!sounding_) return;
  const bool held = pauseWithTimeScale_ && Time::timeScale <= 0.0f;
  // Only a moving ear or source, or the game clock, change anything between setter calls.
  if (held == heldByClock_ && spatialBlend_ <= 0.0f) return;
  heldByClock_ = held;
  if (Params() == pushed_) return;
  Push();
}

}  // namespace engine
