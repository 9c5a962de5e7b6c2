#pragma once
// Plays clips from a scene object through the software mixer.
//
// Every setter takes effect from the next rendered block, also while playing:
// the source copies its settings into the mixer's voices, which never read the
// component. Decisions, as in the usual engines:
// - Play() restarts the source's clip from the start (or from a time set while
//   stopped); PlayOneShot() adds a voice that overlaps everything else and is
//   not cut by Play() or SetClip(). Stop() and Pause() act on every voice of
//   the source, one-shots included.
// - Volume is clamped to [0, 1] and spatial blend to [0, 1]. A pitch <= 0 holds
//   the voices silent where they are (no reverse play); pitches above 3 play at 3.
// - Disabling, deactivating or destroying the source stops its voices; when it
//   is enabled again, playOnAwake plays its clip again.
// - Audio keeps playing while the game is paused (Time::timeScale == 0) unless
//   the source asks with SetPauseWithTimeScale(true).
// - Positional sound (spatialBlend > 0) is heard from the AudioListener: full
//   volume up to minDistance, then minDistance / distance (inverse distance,
//   3D, so the listener's z offset counts), silent beyond maxDistance; it also
//   leans (at most 60 %) towards the side of its horizontal offset.
//   spatialBlend mixes between that and the plain 2D volume. With no listener
//   the source plays as 2D.
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip stops the one playing (one-shots play on).
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  // Both at once, sent to the mixer once (an engine note set every step).
  void SetPitchAndSpatialBlend(float pitch, float blend);
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float distance);  // at least 0.01
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance);  // at least minDistance
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool pauseWithTimeScale() const { return pauseWithTimeScale_; }
  void SetPauseWithTimeScale(bool pause);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  // The source's own clip is playing (a paused source is not; one held by a
  // stopped game clock is). One-shots do not count.
  bool isPlaying() const;
  // Seconds into the source's clip; set while stopped, the next Play starts there.
  float time() const;
  void SetTime(float seconds);

  // The rolloff: 1 up to minDistance, minDistance / distance up to
  // maxDistance, 0 beyond.
  static float DistanceGain(float distance, float minDistance, float maxDistance);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  VoiceParams Params() const;
  void Push();
  bool Playable(const char* what) const;

  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<AudioMixerGroup> group_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  float spatialBlend_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  bool playOnAwake_ = true;
  bool pauseWithTimeScale_ = false;

  VoiceHandle main_;
  float startTime_ = 0.0f;  // where the next Play starts
  bool paused_ = false;
  bool heldByClock_ = false;
  bool sounding_ = false;  // voices may be playing, so Update has work
  VoiceParams pushed_;
};

}  // namespace engine
